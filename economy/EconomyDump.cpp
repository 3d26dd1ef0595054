/*
 * Supplies the coins, powers and shop sections of a JSON dump, and adds a script verb that turns
 * the level in play into a bonus or skin-reward one. Install hands DumpEconomy to the engine, and
 * each dump reads the live user, level, screens and skin table. The verb does not depend on
 * Install: it is registered while static objects are initialised, with MarkCheck to judge its
 * arguments and Mark to act on them.
 */
#include "economy/EconomyDump.h"

#include <nlohmann/json.hpp>

#include "data/Game.h"
#include "data/User.h"
#include "economy/CarSkinItemUI.h"
#include "economy/ShopScreen.h"
#include "economy/SkinManager.h"
#include "gameplay/GamePlay.h"
#include "gameplay/PutOutFireButton.h"
#include "gameplay/PutOutFireGuide.h"
#include "platform/Engine.h"
#include "platform/ScriptRunner.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "screens/GameScreen.h"
#include "screens/UIManager.h"

namespace {
// Null stands for "no shop open", whether the manager, its top node or the shop itself is absent.
ShopScreen* OpenShop() {
  UIManager* ui = UIManager::Instance();
  if (!ui || !ui->Top) return nullptr;
  auto shops = ui->Top->GetComponentsInChildren<ShopScreen>();
  return shops.empty() ? nullptr : shops.front();
}

void DumpEconomy(nlohmann::json& j) {
  GamePlay* game = GamePlay::Instance();
  User& user = Game::User();
  j["coins"] = {{"balance", user.Coins.Value()}, {"level", game ? game->CoinsGet : 0}};

  // Without a game this is false, not absent; the keys added below exist only while the fire
  // button does.
  nlohmann::json powers = {{"tapMode", game && game->CanPutOutFire}};
  UIManager* ui = UIManager::Instance();
  PutOutFireButton* power = ui && ui->GameScreen ? ui->GameScreen->PutOutFireButton.Get() : nullptr;
  if (power) {
    powers["charges"] = power->m_count.Value();
    powers["using"] = power->IsPutOutFire();
    powers["shown"] = power->Button && power->Button->ActiveInHierarchy();
    if (PutOutFireGuide* guide = power->PutOutFireGuide.Get())
      powers["guide"] = {{"done", guide->HasDoGuide.Value()}, {"running", guide->IsGuiding}, {"marker", bool(guide->Guide)}};
  }
  j["powers"] = powers;

  SkinManager& skins = Game::SkinManager();
  nlohmann::json owned = nlohmann::json::array();
  for (const CarSkinInfo& row : skins.SkinList)
    if (row.IsUnlock) owned.push_back(row.SkinId);
  nlohmann::json shop = {{"open", false}, {"owned", owned}, {"current", skins.CurrentSkinId.Value()}};
  if (ShopScreen* s = OpenShop()) {
    // Stays 0 unless a tile is lit by the roulette. Both pages are searched, and the last lit tile
    // found wins.
    int highlighted = 0;
    for (int page = 0; page < 2; page++)
      for (auto& tile : s->Tiles(page))
        if (tile && tile->IsRandoming() && tile->Data) highlighted = tile->Data->SkinId;
    bool interactable = false;
    // A button list shorter than the page index leaves interactable false.
    if (size_t(s->CurrentPage()) < s->BtnBuys.size())
      if (Button* buy = s->BtnBuys[size_t(s->CurrentPage())].Get()) interactable = buy->IsInteractable();
    shop["open"] = true;
    shop["page"] = s->CurrentPage();
    shop["prices"] = {s->PriceOf(0), s->PriceOf(1)};
    shop["buyCounts"] = {s->Page1BuyCount.Value(), s->Page2BuyCount.Value()};
    shop["roulette"] = s->IsRandoming();
    shop["highlighted"] = highlighted;
    shop["buyInteractable"] = interactable;
  }
  j["shop"] = shop;
}

// `mark bonus N`: the level in play counts as a bonus row with N coins collected; `mark skinreward`: as a
// row with a skin reward. For this play only, so a script reaches the reward popups on any level.
ScriptTask Mark(ScriptRunner& runner, const ScriptCommand& c) {
  GamePlay* game = GamePlay::Instance();
  if (!game) throw ScriptFailure{1, runner.Where(c) + ": mark: no game in this run"};
  // Any word but "bonus" lands in the else branch, so this relies on MarkCheck letting through
  // just the two known words.
  if (c.args[0] == "bonus") {
    game->LevelData.Bonus = true;
    game->CoinsGet = c.args.size() > 1 ? int(ScriptRunner::Number(c.args[1])) : 0;
  } else {
    game->LevelData.SkinReward = true;
  }
  co_return;
}

// An empty result means accepted. "bonus 5" passes; "bonus" alone, "bonus -1" or a count that
// makes Number throw invalid_argument ends at the message. The arguments must not be empty, as
// args[0] is read unchecked.
std::string MarkCheck(const std::vector<std::string>& args) {
  if (args[0] == "skinreward" && args.size() == 1) return {};
  if (args[0] == "bonus" && args.size() == 2) {
    try {
      if (ScriptRunner::Number(args[1]) >= 0) return {};
    } catch (const std::invalid_argument&) {
    }
  }
  return "expects \"bonus N\" (N coins of 0 or more) or \"skinreward\"";
}

// The comma expression exists for its side effect; the constant just gives it a place to run.
[[maybe_unused]] const bool kVerbsAdded = (ScriptRunner::AddVerb("mark", {1, 2, MarkCheck, Mark}), true);
}  // namespace

void EconomyDump::Install() {
  // A second call must not add the provider again.
  static bool done = false;
  if (done) return;
  done = true;
  Engine::Get().AddDumpProvider(DumpEconomy);
}
