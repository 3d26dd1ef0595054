// The in-level screen: the level number, the retry button and the level's buttons.
#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"

class PutOutFireButton;
class SceneObject;
class UiText;

class GameScreen : public Component {
 public:
  Ref<UiText> LevelText;
  Ref<::PutOutFireButton> PutOutFireButton;
  Ref<SceneObject> Finish;  // a finish button; hidden by code

  void Awake() override;

  void SetLevel(int lv);
  void SetScore(int) {}
  void SetProgresss(float) {}
  void ShowSkinButton() {}
  void HideSkinButton(bool anim) {}
  void ShowFinishButton() {}
  void OnGameStart();
  void OnGameFinished();
  void PlayResetNotify();
  void OnClickReset();
  void OnClickFinish();
  int ResetNotifyCount() const { return m_resetNotifies; }

 private:
  int m_resetNotifies = 0;
};
