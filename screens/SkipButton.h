// The skip button of the game screen: for one rewarded video the level counts as passed and the next one
// starts. It shows itself, twice a second while play goes on, from StartShowLevel on, with ads on and a
// skip video ready.
#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"
#include "screens/VideoButtonPacing.h"

class SceneObject;

class SkipButton : public Component {
 public:
  Ref<SceneObject> Button;
  bool EnableSkip = false;
  int StartShowLevel = 3;

  void Update() override;

  void Hide();
  void OnClickSkip();
  void UpdateSkipButton();

 private:
  VideoButtonPacing m_pacing;
};
