// The sound of a piece moving: plays Clip as a loop while Target (this object when none) moves or turns,
// and stops it once the piece has been still for a moment.
#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/audio/AudioMixer.h"

class SceneObject;

class MoveSound : public Component {
 public:
  Ref<SceneObject> Target;
  std::string Clip = "AudioClip/platform_slide";
  float Volume = 0.5f;
  float MinSpeed = 0.05f;  // world units (or radians) per second that count as moving
  float StillTime = 0.1f;  // seconds of stillness that stop the sound

  bool Playing() const { return m_voice != 0; }

  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  SceneObject* Tracked() const;
  AudioMixer::VoiceId m_voice = 0;
  Vec2 m_lastPos{};
  float m_lastAngle = 0;
  float m_still = 0;
};
