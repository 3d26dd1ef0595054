// The hint button of the game screen: for one rewarded video the level is played again with its hint
// path shown. It shows itself, twice a second while play goes on, only when the level row has a hint,
// from StartShowLevel on, with ads on and a hint video ready.
#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"
#include "screens/VideoButtonPacing.h"

class Animator;
class SceneObject;

class HintButton : public Component {
 public:
  Ref<SceneObject> Button;
  Ref<Animator> Anim;  // "Show"
  bool Enable = false;
  int StartShowLevel = 0;

  void Update() override;

  void Hide();
  void OnClickHints();
  void UpdateHintButton();

 private:
  VideoButtonPacing m_pacing;
};
