// The sound of a pipe pouring: plays Clip as a loop while Spawner pours, and fades it out over FadeOut
// seconds when the pour ends or the pipe goes away; paused where it is while the game is paused. One
// loop per pipe, however long it pours.
#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/audio/AudioMixer.h"

class WaterSpawner;

class PourSound : public Component {
 public:
  Ref<WaterSpawner> Spawner;  // none: the spawner on this object
  std::string Clip = "AudioClip/pipe_pour";
  float Volume = 0.6f;
  float FadeOut = 0.2f;

  bool Playing() const { return m_voice != 0; }

  void Update() override;
  void OnDisable() override;

 private:
  AudioMixer::VoiceId m_voice = 0;
  float m_level = 0;  // 0..1 of Volume, falling while it fades out
};
