// The in-level screen: the level number, the retry and settings buttons, and the level's own buttons
// (hint, skip, put-out-fire, the coin counter).
#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"

class Animator;
class HintButton;
class SkipButton;
class PutOutFireButton;
class SceneObject;
class UiText;

class GameScreen : public Component {
 public:
  Ref<UiText> LevelText;
  Ref<::SkipButton> SkipButton;
  Ref<::HintButton> HintButton;
  Ref<::PutOutFireButton> PutOutFireButton;
  Ref<Animator> ResetAnim;    // trigger "StartGame", states "Notify" and "Retry"
  Ref<Animator> SettingAnim;  // state "Open"
  Ref<SceneObject> Finish;    // a finish button; hidden by code, never shown
  Ref<SceneObject> CoinUI;

  void Awake() override;

  void SetLevel(int lv);
  void SetScore(int) {}
  void SetProgresss(float) {}
  void ShowSkinButton() {}
  void HideSkinButton(bool) {}
  void ShowFinishButton() {}
  void OnGameStart();
  void OnGameFinished();
  void PlayResetNotify();
  void OnClickReset();
  void OnClickSetting();
  void OnClickSkin();
  void OnClickFinish();
};
