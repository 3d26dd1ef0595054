// Animation in the frame loop: in the animation step it moves tweens, animators, clip players and
// particle effects on (scaled time, or real time where asked); in the drawing step it queues the
// particle effects. Install() also adds "anim" to the dump: the running tween count and the state of
// every enabled animator by object path.
#pragma once
#include "platform/Engine.h"

class AnimModule : public EngineModule {
 public:
  static constexpr int kModuleOrder = 300;

  static void Install();
  // Also kills every tween and drops every event subscription.
  static void Uninstall();
  static bool Installed();

  const char* ModuleName() const override { return "Anim"; }
  void OnAnimate(float dt, float unscaledDt) override;
  void OnDraw() override;
};
