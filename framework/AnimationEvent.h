// Relays the end of a clip (a clip event calls OnAnimFinished) to whoever subscribed.
#pragma once
#include "framework/Event.h"
#include "platform/Component.h"
#include "platform/anim/AnimationEventReceiver.h"

class AnimationEvent : public Component, public AnimationEventReceiver {
 public:
  Event<> onAnimFinished;
  void OnAnimFinished() { onAnimFinished.Invoke(); }
  // A clip event named "OnAnimFinished".
  void OnAnimationEvent(const std::string& name) override {
    if (name == "OnAnimFinished") OnAnimFinished();
  }
};
