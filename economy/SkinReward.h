// The house-skin reward popup after a marked level: the next house skin for a rewarded video. Taking
// it, declining, or a video not watched to the end closes the popup and starts the next level.
#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

class Animator;
class Button;
class SceneObject;
class UiImage;

class SkinReward : public Component {
 public:
  Ref<UiImage> Icon;
  Ref<SceneObject> BtnNoThank;
  Ref<Animator> Anim;  // "Get"
  Ref<Button> BtnGet;

  void Awake() override;
  void Update() override;

  void UpdateVideoButton();
  void SetNoThankVisible(bool b);
  void OnClickUse();
  void OnClickCancel();
  void Close();

  int SkinId() const { return m_skinId; }

 private:
  Routine ShowNoThankBtn();
  // Stores the won house and the spent reward together.
  void GiveHouse();
  Routine DoUseDelay();
  Routine DoUseFailDelay();

  int m_skinId = 0;
  float m_lastCheckVideoTime = 0;
  bool m_closed = false;
  bool m_videoPending = false;  // a video was asked for and has not failed
};
