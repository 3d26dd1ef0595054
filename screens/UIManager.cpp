/*
 * Switches the permanent screens for the hall, game and result states, and makes the other screens
 * from templates, keeping a list of what it opened. The three state methods empty the popup layer,
 * so a result popup has to be opened after ShowResultUI, not before it; screens under Top are not
 * touched by that clearing. IsOpen and the dump read the list, whose references go null with their
 * screens. A win popup that cannot be made from its template gives way to a plain panel.
 */
#include "screens/UIManager.h"

#include <algorithm>

#include "economy/CoinBalance.h"
#include "economy/CoinReward.h"
#include "framework/ComponentSingleton.h"
#include "gameplay/GamePlay.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefab.h"
#include "platform/SceneObject.h"
#include "platform/TypeRegistry.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TouchMask.h"
#include "platform/ui/UiText.h"
#include "screens/FailScreen.h"
#include "screens/GameScreen.h"
#include "screens/MainScreen.h"
#include "screens/PausedScreen.h"
#include "screens/SuccScreen.h"
#include "screens/TouchPad.h"

DOUSE_COMPONENT(UIManager) {
  t.Field("CoinUi", &UIManager::CoinUi);
  t.Field("Top", &UIManager::Top);
  t.Field("Popup", &UIManager::Popup);
  t.Field("ScoreTipRoot", &UIManager::ScoreTipRoot);
  t.Field("MainScreen", &UIManager::MainScreen);
  t.Field("GameScreen", &UIManager::GameScreen);
  t.Field("TouchPad", &UIManager::TouchPad);
  t.Field("GuideScreenPrefab", &UIManager::GuideScreenPrefab);
  t.Field("SuccScreenPrefab", &UIManager::SuccScreenPrefab);
  t.Field("SuccScreenOldPrefab", &UIManager::SuccScreenOldPrefab);
  t.Field("FailScreenPrefab", &UIManager::FailScreenPrefab);
  t.Field("ReviveScreenPrefab", &UIManager::ReviveScreenPrefab);
  t.Field("PausedScreenPrefab", &UIManager::PausedScreenPrefab);
  t.Field("SkinRewardPrefab", &UIManager::SkinRewardPrefab);
  t.Field("CoinRewardPrefab", &UIManager::CoinRewardPrefab);
  t.Field("SettingScreenPrefab", &UIManager::SettingScreenPrefab);
  t.Field("ScoreTipPrefab", &UIManager::ScoreTipPrefab);
  t.Field("ShopScreenPrefab", &UIManager::ShopScreenPrefab);
  t.Operation("ShowSettingScreen", &UIManager::ShowSettingScreen);
  t.Operation("ShowPausedScreen", &UIManager::ShowPausedScreen);
  t.Operation("ShowShopScreen", &UIManager::ShowShopScreen);
}

namespace {
void SetShown(SceneObject* o, bool shown) {
  if (o) o->SetActive(shown);
}
}  // namespace

UIManager* UIManager::Instance() { return ComponentSingleton<UIManager>::Instance(); }

void UIManager::Awake() { ComponentSingleton<UIManager>::Claim(this, false); }

void UIManager::OnDestroy() { ComponentSingleton<UIManager>::Release(this); }

void UIManager::SetScore(int score) {
  if (GameScreen) GameScreen->SetScore(score);
}

void UIManager::SetProgresss(float p) {
  if (GameScreen) GameScreen->SetProgresss(p);
}

void UIManager::ResetGameScreen(int levelNum, float progress, int score) {
  if (!GameScreen) return;
  GameScreen->SetLevel(levelNum);
  GameScreen->SetProgresss(progress);
  GameScreen->SetScore(score);
}

// The name is cleared even without a popup layer, so LastPopup is empty after each change of
// state.
void UIManager::ClearPopups() {
  m_lastPopup.clear();
  if (!Popup) return;
  // Deferred: the screens go at the end of the frame and count as open until then.
  for (SceneObject* child : Popup->Children()) SceneObject::Destroy(child);
}

void UIManager::ShowHallUI() {
  if (GameScreen) SetShown(GameScreen->Object(), false);
  if (MainScreen) SetShown(MainScreen->Object(), true);
  if (TouchPad) SetShown(TouchPad->Object(), true);
  ClearPopups();
}

void UIManager::ShowGameUI() {
  if (GameScreen) SetShown(GameScreen->Object(), true);
  if (MainScreen) SetShown(MainScreen->Object(), false);
  if (TouchPad) SetShown(TouchPad->Object(), true);
  ClearPopups();
  if (MainScreen) MainScreen->NeedClickToStart = false;
}

// GameScreen is left as it was; ShowFailUI hides it itself. The touch pad stays off until
// ShowHallUI or ShowGameUI shows it again.
void UIManager::ShowResultUI() {
  if (MainScreen) SetShown(MainScreen->Object(), false);
  if (TouchPad) SetShown(TouchPad->Object(), false);
  ClearPopups();
}

// Returns null and records nothing when the template or the layer is missing. The two names are
// labels for IsOpen and the dump; they are not checked against the template.
SceneObject* UIManager::Open(const Ref<SceneObject>& templ, SceneObject* layer, const std::string& className,
                             const std::string& templateName) {
  if (!templ || !layer) return nullptr;
  // Entries of destroyed screens are dropped here, so the list does not grow with every popup of a
  // long run; the rest keep their opening order.
  std::erase_if(m_opened, [](const Opened& o) { return !o.object; });
  SceneObject* screen = Prefab::Instantiate(*templ, layer);
  m_opened.push_back({screen, className, templateName});
  return screen;
}

bool UIManager::IsOpen(const std::string& className) const {
  for (const Opened& o : m_opened)
    if (o.object && o.className == className) return true;
  return false;
}

void UIManager::ShowFailUI() {
  if (GameScreen) SetShown(GameScreen->Object(), false);
  if (!FailScreen::Instance()) Open(FailScreenPrefab, Popup.Get(), "FailScreen", "FailScreenPrefab");
}

// The name is noted before the check for an open screen, so LastPopup is right even when nothing
// new is made.
void UIManager::ShowSuccScreen() {
  m_lastPopup = "SuccScreen";
  if (SuccScreen::Instance()) return;
  // SuccScreen credits the level's coins as it wakes. A template without that component would open
  // a popup that stores nothing, so it is treated like a missing one.
  if (!SuccScreenPrefab || !SuccScreenPrefab->GetComponent<SuccScreen>())
    StandInForWin("SuccScreen", "SuccScreenPrefab", bool(SuccScreenPrefab));
  else Open(SuccScreenPrefab, Popup.Get(), "SuccScreen", "SuccScreenPrefab");
}

// Both designs are of the class SuccScreen: the dump tells them apart by the template field,
// LastPopup by the name set here.
void UIManager::ShowSuccOldScreen() {
  m_lastPopup = "SuccScreenOld";
  if (!SuccScreenOldPrefab || !SuccScreenOldPrefab->GetComponent<SuccScreen>())
    StandInForWin("SuccScreen", "SuccScreenOldPrefab", bool(SuccScreenOldPrefab));
  else Open(SuccScreenOldPrefab, Popup.Get(), "SuccScreen", "SuccScreenOldPrefab");
}

void UIManager::ShowPausedScreen() {
  if (!PausedScreen::Instance()) Open(PausedScreenPrefab, Popup.Get(), "PausedScreen", "PausedScreenPrefab");
}

void UIManager::ShowGuideScreen() { Open(GuideScreenPrefab, Popup.Get(), "GuideScreen", "GuideScreenPrefab"); }

SceneObject* UIManager::ShowSkinReward() {
  m_lastPopup = "SkinReward";
  if (!SkinRewardPrefab) return OpenStandIn("SkinReward");
  return Open(SkinRewardPrefab, Popup.Get(), "SkinReward", "SkinRewardPrefab");
}

void UIManager::ShowCoinReward() {
  m_lastPopup = "CoinReward";
  if (!CoinRewardPrefab || !CoinRewardPrefab->GetComponent<CoinReward>()) {
    StandInForWin("CoinReward", "CoinRewardPrefab", bool(CoinRewardPrefab));
    return;
  }
  Open(CoinRewardPrefab, Popup.Get(), "CoinReward", "CoinRewardPrefab");
}

void UIManager::StandInForWin(const std::string& name, const std::string& templateName, bool templateSet) {
  // The level's coins are the player's whatever shows them: with no popup to count them in they are
  // stored here, with the passed level, and play goes on from the plain stand-in.
  GamePlay* game = GamePlay::Instance();
  // No game counts as no coins, and a negative count becomes 0 so that it cannot lower the
  // balance: 30 adds 30, -5 adds 0.
  const int coins = game ? std::max(game->CoinsGet, 0) : 0;
  Log::Error("UIManager: " + templateName + (templateSet ? " has no " + name : std::string(" is not set")) +
             "; the level's " + std::to_string(coins) + " coins are credited without it");
  // Stored before the panel is made, so the coins are kept even where there is no popup layer and
  // OpenStandIn returns null.
  CoinBalance::Add(coins);
  OpenStandIn(name);
}

void UIManager::ShowSettingScreen() {
  Open(SettingScreenPrefab, Top.Get(), "SettingScreen", "SettingScreenPrefab");
}

void UIManager::ShowShopScreen() {
  // The shop lies under Top, so a change of state does not close it; the list of opened screens
  // tells whether it is still there.
  if (!IsOpen("ShopScreen")) Open(ShopScreenPrefab, Top.Get(), "ShopScreen", "ShopScreenPrefab");
}

// The panel fills the popup layer and takes a tap anywhere. The tap only asks for the next level;
// the panel itself goes when ClearPopups next empties the layer it is a child of.
SceneObject* UIManager::OpenStandIn(const std::string& name) {
  if (!Popup) return nullptr;
  RectTransform* panel = RectTransform::Create(name, Popup.Get());
  panel->Stretch();
  auto* mask = panel->Object()->AddComponent<TouchMask>();
  mask->Color = ::Color(0, 0, 0, 0.55f);
  mask->OnClick.Add("NextLevel", [] {
    if (GamePlay* game = GamePlay::Instance()) game->NextLevel();
  });
  RectTransform* label = RectTransform::Create("Text", panel->Object());
  label->Stretch();
  auto* text = label->Object()->AddComponent<UiText>();
  text->Text = "Level complete!\nTap to go on";
  text->FontSize = 72;
  m_opened.push_back({panel->Object(), name, ""});
  return panel->Object();
}

nlohmann::json UIManager::OpenScreens() const {
  nlohmann::json list = nlohmann::json::array();
  for (const Opened& o : m_opened)
    if (o.object) list.push_back({{"class", o.className}, {"template", o.templateName}});
  return list;
}

// The flag keeps a second call from adding a second provider. The provider looks the manager up at
// each dump instead of holding one, so it serves a later manager too and leaves the key out when
// there is none.
void UIManager::AddDump() {
  static bool added = false;
  if (added) return;
  added = true;
  Engine::Get().AddDumpProvider([](nlohmann::json& j) {
    if (UIManager* ui = Instance()) j["screens"] = ui->OpenScreens();
  });
}
