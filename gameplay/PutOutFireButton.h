// The put-out-fire power's button on the game screen, from level 9 on while the remote switch is on.
// A press with a charge arms tap mode; the next tap on a burning house spends the charge, shows the
// extinguisher over it and feeds the house all the water it still needs over 1.5 s, starting 0.7 s after
// the tap. With no charge left the press offers a rewarded video for one. Digging leaves tap mode.
#pragma once
#include "framework/IntAttrValue.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

class Animator;
class OnFireFinish;
class PutOutFireGuide;
class SceneObject;
class UiText;

class PutOutFireButton : public Component {
 public:
  static constexpr int kFirstLevel = 9;
  static constexpr float kFeedDelay = 0.7f;  // from the tap to the first water
  static constexpr float kFeedTime = 1.5f;   // the missing water arrives over this time
  static constexpr float kUseTime = 3.0f;    // a use lasts this long

  PutOutFireButton();

  Ref<::PutOutFireGuide> PutOutFireGuide;
  Ref<Animator> FireExtinguisher;  // state "PutOut"
  Vec2 FireExtinguisherOffset{0, 0};
  Ref<SceneObject> Button;
  Ref<Animator> Anim;  // "Idle", "Anim1" armed, "Anim2" last charge spent, "Anim3" left with charges, "Anim4" left with none
  IntAttrValue m_count;  // charges
  Ref<SceneObject> VideoIcon;
  Ref<UiText> NumText;

  void Awake() override;

  void OnGameStart();
  void UpdateNum();
  void Hide();
  void OnClickPutOutFire();
  void PutOutFire(OnFireFinish* house);
  void CancelPutOut();

  bool IsPutOutFire() const { return m_isPutOutFire; }
  // The anchored position that puts a centre-anchored child of `parent` over the world point `world`.
  static Vec2 ScreenToPanel(SceneObject* parent, Vec2 world);

 private:
  void Arm();
  void EndUse();
  Routine UseSequence(Ref<OnFireFinish> house);
  Routine FeedSequence(Ref<OnFireFinish> house);
  void PlayAnim(const char* state);

  bool m_isPutOutFire = false;
  // A video request is running: a second press would hand the network a second request, and the network
  // answers only the last one it was handed, so the reward of the video on show would be lost.
  bool m_videoPending = false;
  RoutineId m_use, m_feed;  // the running use and its feeding of the house
  int m_arms = 0;           // times tap mode was armed: a use tells whether it was armed again under it
};
