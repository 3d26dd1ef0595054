/*
 * Sets up a level instance once in Awake, then serves the hint, pouring and reminder calls made
 * during play. Awake fills WaterPipes and hints from the children; StartEmitWater, ShowHints and
 * OnTap walk those lists, so they find nothing to act on before it has run. Hint playback lives in
 * m_isShowHint and m_hintIdx: ShowHints starts at the first, OnTap steps on, and ShowOnly makes
 * the visible objects match. ResetTheme keeps no list and searches the children afresh on each
 * call.
 */
#include "gameplay/LayerPrefab.h"

#include <algorithm>

#include "analytics/GAWrapper.h"
#include "data/Game.h"
#include "economy/SkinManager.h"
#include "gameplay/Gem.h"
#include "gameplay/GamePlay.h"
#include "gameplay/Hint.h"
#include "gameplay/OnFireFinish.h"
#include "gameplay/PipeSpawnerSettings.h"
#include "gameplay/WaterPipe.h"
#include "platform/SceneObject.h"
#include "platform/TypeRegistry.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WorldText.h"
#include "platform/terrain/DestructibleSprite.h"
#include "screens/GameScreen.h"
#include "screens/UIManager.h"

DOUSE_COMPONENT(LayerPrefab) {
  t.Field("FinishNum", &LayerPrefab::FinishNum);
}

namespace {
constexpr float kNotifyResetDelay = 25.0f;
constexpr int kWaterLayer = 4;
constexpr int kDirtOrder = 2, kRockOrder = 3;  // dirt is drawn below rock
}  // namespace

void LayerPrefab::Awake() {
  SceneObject* root = Object();
  WaterPipes.clear();
  for (WaterPipe* p : root->GetComponentsInChildren<WaterPipe>()) WaterPipes.push_back(p);

  // The count of houses replaces whatever value the registered field held.
  FinishNum = int(root->GetComponentsInChildren<OnFireFinish>().size());

  Invoke("NotifyReset", kNotifyResetDelay, [this] { NotifyReset(); });

  hints.clear();
  std::vector<Hint*> found = root->GetComponentsInChildren<Hint>();
  // A stable sort keeps hints with equal Num in the order they were found. The loop below then
  // closes gaps and ties: 2, 5, 5 becomes 1, 2, 3.
  std::stable_sort(found.begin(), found.end(), [](Hint* a, Hint* b) { return a->Num < b->Num; });
  for (size_t i = 0; i < found.size(); i++) {
    Hint* h = found[i];
    h->Num = int(i) + 1;
    if (h->NumText) h->NumText->Text = std::to_string(h->Num);
    h->Object()->SetActive(false);
    hints.push_back(h);
  }

  for (DestructibleSprite* ground : root->GetComponentsInChildren<DestructibleSprite>())
    ground->SetSortingOrder(ground->Indestructible ? kRockOrder : kDirtOrder);

  // With no GamePlay the gems are hidden too; the null test must come first, as LevelData is read
  // through the pointer.
  GamePlay* game = GamePlay::Instance();
  if (!game || !game->LevelData.Bonus)
    for (Gem* gem : root->GetComponentsInChildren<Gem>()) gem->Object()->SetActive(false);

  ResetTheme();
}

// The index is 0-based. An index that matches no entry, such as -1, hides every hint.
void LayerPrefab::ShowOnly(int index) {
  for (size_t i = 0; i < hints.size(); i++) {
    Hint* h = hints[i].Get();
    if (!h) continue;
    if (int(i) == index) h->Show();
    else h->Object()->SetActive(false);
  }
}

void LayerPrefab::ShowHints() {
  if (hints.empty()) {
    m_isShowHint = false;
    return;
  }
  m_hintIdx = 0;
  ShowOnly(0);
  m_isShowHint = true;
}

void LayerPrefab::OnTap() {
  if (!m_isShowHint) return;
  int count = int(hints.size());
  if (m_hintIdx < count) {
    // A tap during a hint that has not ended is ignored, while a hint that no longer exists does
    // not hold up the rest. With two hints, the second accepted tap brings the index to 2, which
    // hides both and ends playback.
    Hint* current = hints[size_t(m_hintIdx)].Get();
    if (current && !current->IsEnd()) return;
  }
  m_hintIdx++;
  if (m_hintIdx < count) {
    ShowOnly(m_hintIdx);
  } else {
    ShowOnly(-1);
    m_isShowHint = false;
  }
}

void LayerPrefab::StartEmitWater() {
  for (auto& ref : WaterPipes) {
    WaterPipe* pipe = ref.Get();
    if (!pipe) continue;
    // A Button pipe is left for its level button to start.
    if (pipe->SpawnerSettings && pipe->SpawnerSettings->inputSpawnType == SpawnType::Button) continue;
    pipe->StartEmitWater(false);
  }
}

void LayerPrefab::NotifyReset() {
  GamePlay* game = GamePlay::Instance();
  // The delayed call may arrive after play has ended, so the state is checked now and not when the
  // timer was set.
  if (!game || game->GameState != GameState::Gaming) return;
  if (UIManager* ui = UIManager::Instance(); ui && ui->GameScreen) ui->GameScreen->PlayResetNotify();
}

void LayerPrefab::ResetTheme() {
  GamePlay* game = GamePlay::Instance();
  if (!game) return;
  SceneObject* root = Object();
  bool groupB = game->IsGroupB();

  const auto& skins = groupB ? game->SkinConfig.HouseSkins : game->SkinConfig.HouseSkinsO;
  int skin = Game::SkinManager().CurrentHouse.Value();
  for (OnFireFinish* house : root->GetComponentsInChildren<OnFireFinish>()) {
    // A skin index past the list (a store edited by hand) keeps the level's own picture.
    if (!house->HouseSpriteRenderer || skin < 0 || skin >= int(skins.size())) continue;
    const HouseSkin& s = skins[size_t(skin)];
    house->HouseSpriteRenderer->SetSprite(house->isFloatingHouse ? s.HouseFly : s.House);
  }

  const ThemeConfig& theme = game->ThemeConfig;
  for (DestructibleSprite* ground : root->GetComponentsInChildren<DestructibleSprite>()) {
    if (ground->Indestructible) ground->ReplaceTexture(groupB ? theme.Rock : theme.RockO);
    else ground->ReplaceTexture(groupB ? theme.Dirt : theme.DirtO);
  }

  const auto& items = groupB ? theme.ItemSpritesDict : theme.ItemSpritesDictO;
  for (SpriteRenderer* r : root->GetComponentsInChildren<SpriteRenderer>()) {
    // Sprites on the water layer keep their picture even if their name is in the dictionary.
    if (r->Object()->Layer() == kWaterLayer) continue;
    auto it = items.find(r->SpriteName);
    if (it != items.end() && !it->second.empty()) r->SetSprite(it->second);
  }
}
