#include "screens/UIManager.h"

#include "framework/ComponentSingleton.h"
#include "gameplay/GamePlay.h"
#include "platform/Prefab.h"
#include "platform/SceneObject.h"
#include "platform/TypeRegistry.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TouchMask.h"
#include "platform/ui/UiText.h"
#include "screens/GameScreen.h"
#include "screens/TouchPad.h"

DOUSE_COMPONENT(UIManager) {
  t.Field("Top", &UIManager::Top);
  t.Field("Popup", &UIManager::Popup);
  t.Field("GameScreen", &UIManager::GameScreen);
  t.Field("TouchPad", &UIManager::TouchPad);
  t.Field("SuccScreenPrefab", &UIManager::SuccScreenPrefab);
  t.Field("SuccScreenOldPrefab", &UIManager::SuccScreenOldPrefab);
  t.Field("SkinRewardPrefab", &UIManager::SkinRewardPrefab);
  t.Field("CoinRewardPrefab", &UIManager::CoinRewardPrefab);
}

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

void UIManager::ClearPopups() {
  m_lastPopup.clear();
  if (!Popup) return;
  for (SceneObject* child : Popup->Children()) SceneObject::Destroy(child);
}

void UIManager::ShowGameUI() {
  if (GameScreen) GameScreen->Object()->SetActive(true);
  if (TouchPad) TouchPad->Object()->SetActive(true);
  ClearPopups();
}

void UIManager::ShowResultUI() {
  if (TouchPad) TouchPad->Object()->SetActive(false);
  ClearPopups();
}

void UIManager::OpenPopup(const Ref<SceneObject>& templ, const std::string& name) {
  m_lastPopup = name;
  if (!Popup) return;
  if (templ) {
    Prefab::Instantiate(*templ, Popup.Get());
    return;
  }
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
}

void UIManager::ShowSuccScreen() { OpenPopup(SuccScreenPrefab, "SuccScreen"); }
void UIManager::ShowSuccOldScreen() { OpenPopup(SuccScreenOldPrefab, "SuccScreenOld"); }
void UIManager::ShowSkinReward() { OpenPopup(SkinRewardPrefab, "SkinReward"); }
void UIManager::ShowCoinReward() { OpenPopup(CoinRewardPrefab, "CoinReward"); }
