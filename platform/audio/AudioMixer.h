// Plays clips on voices. It always keeps its own account of what plays, for how long and how loud (a
// voice lasts the clip's length in real time; a looping one until stopped), so a run without a sound
// device (headless, or none available) behaves the same and tests and the dump can see it. With a device
// each voice also sounds on an SDL_mixer channel.
#pragma once
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

class AudioMixer {
 public:
  static constexpr int kChannels = 32;
  using VoiceId = int;  // 0 is no voice

  struct Voice {
    VoiceId id = 0;
    const AudioClip* clip = nullptr;
    float volume = 1;   // the voice's own, before the listener's
    bool loop = false;
    float elapsed = 0;  // seconds played (wraps for a loop)
    int channel = -1;   // the device channel, -1 without one
  };

  static AudioMixer& Get();

  // Opens the sound device when asked and possible; otherwise stays silent. Every call works either way.
  void Open(bool useDevice);
  void Close();  // stops every voice and lets the device go
  bool HasDevice() const { return m_device; }

  VoiceId Play(const AudioClip* clip, float volume, bool loop);  // 0 for no clip or an empty one
  void Stop(VoiceId id);
  void StopAll();
  void SetVolume(VoiceId id, float volume);
  bool IsPlaying(VoiceId id) const { return Find(id) != nullptr; }
  const Voice* Find(VoiceId id) const;
  // What the voice is heard at: its volume times the listener's; 0 when it is not playing.
  float EffectiveVolume(VoiceId id) const;

  // The listener's volume: scales every voice, those playing too, at once.
  void SetMasterVolume(float volume);
  float MasterVolume() const { return m_master; }

  // Moves playback on by this many seconds; finished voices end.
  void Advance(float seconds);
  const std::vector<Voice>& Voices() const { return m_voices; }  // playing, oldest first

 private:
  AudioMixer() = default;
  void ApplyVolume(const Voice& v);
  void Release(Voice& v);

  std::vector<Voice> m_voices;
  VoiceId m_nextId = 1;
  float m_master = 1;
  bool m_device = false;
};
