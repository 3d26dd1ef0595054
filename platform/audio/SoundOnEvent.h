// Plays Clip once when an animation clip on this object raises Event: how a template's clip carries a
// sound at a moment of its animation (a button's click as it sinks, a gem's chime as it pops).
#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/anim/AnimationEventReceiver.h"

class SoundOnEvent : public Component, public AnimationEventReceiver {
 public:
  std::string Event;
  std::string Clip;  // "AudioClip/<name>"
  float Volume = 1;

  int Played() const { return m_played; }

  void OnAnimationEvent(const std::string& name) override;

 private:
  int m_played = 0;
};
