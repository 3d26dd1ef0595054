// Plays clips on voices. It always keeps its own account of what plays, for how long and how loud (a
// voice lasts the clip's length in real time; a looping one until stopped), so a run without a sound
// device (headless, or none available) behaves the same and tests and the dump can see it.
//
// The mixer does its own mixing: the voices are summed with their volumes and the listener's, several
// voices of one clip share one voice's loudness (twenty scrapes in a row do not sound twenty times as
// loud), and a peak limiter holds the sum under -1 dBFS, so overlapping sounds never clip. With a device
// that mix feeds SDL_mixer's output; the same mix, run on the mixer's own clock, is what a recording
// (StartRecording, the script verb `record FILE`) writes, headless too.
#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

class AudioMixer {
 public:
  static constexpr int kChannels = 32;  // voices heard at once at most; more are kept but not heard
  static constexpr float kCeiling = 0.891f;  // -1 dBFS
  using VoiceId = int;  // 0 is no voice

  struct Voice {
    VoiceId id = 0;
    const AudioClip* clip = nullptr;
    float volume = 1;   // the voice's own, before the listener's
    bool loop = false;
    float elapsed = 0;  // seconds played (wraps for a loop)
    bool paused = false;  // kept where it is, silent, until resumed
    int channel = -1;   // 0 while the device plays it, -1 without one
    double devicePos = 0;  // frames of the clip the device has played
  };

  // A peak limiter's state: gain 1 until the mix would pass kCeiling.
  struct Limiter {
    float gain = 1;
  };

  static AudioMixer& Get();

  // Opens the sound device when asked and possible; otherwise stays silent. Every call works either way.
  void Open(bool useDevice);
  void Close();  // stops every voice, finishes a recording and lets the device go
  bool HasDevice() const { return m_device; }

  VoiceId Play(const AudioClip* clip, float volume, bool loop);  // 0 for no clip or an empty one
  void Stop(VoiceId id);
  void StopAll();
  void SetVolume(VoiceId id, float volume);
  // A paused voice stays where it is, unheard, until it is resumed: it goes on from there.
  void SetPaused(VoiceId id, bool paused);
  bool IsPaused(VoiceId id) const;
  bool IsPlaying(VoiceId id) const { return Find(id) != nullptr; }
  const Voice* Find(VoiceId id) const;
  // What the voice is heard at: its volume times the listener's; 0 when it is not playing or paused.
  float EffectiveVolume(VoiceId id) const;

  // The listener's volume: scales every voice, those playing too, at once.
  void SetMasterVolume(float volume);
  float MasterVolume() const { return m_master; }

  // Moves playback on by this many seconds (paused voices stay); finished voices end. While recording, the mix of those
  // seconds is appended to the recording first.
  void Advance(float seconds);
  const std::vector<Voice>& Voices() const { return m_voices; }  // playing or paused, oldest first

  // Records the mix from now on, mono at `sampleRate`, into a 16-bit WAV file written when the
  // recording finishes (FinishRecording, or Close at the end of the run). A recording already going is
  // finished first.
  void StartRecording(const std::string& file, int sampleRate = 22050);
  bool Recording() const { return !m_recordFile.empty(); }
  // Writes the file; false with the error filled in when it cannot. Nothing to do when not recording.
  bool FinishRecording(std::string& error);

  // Mixes `frames` stereo frames at `rate` into `out` (interleaved, overwritten), reading each voice
  // from `elapsed` (the mixer's clock) or from `devicePos` (the device's), and moving devicePos on.
  void Mix(float* out, int frames, int rate, bool deviceClock, Limiter& limiter);

 private:
  AudioMixer() = default;
  void FillDevice(uint8_t* stream, int bytes);

  std::vector<Voice> m_voices;
  VoiceId m_nextId = 1;
  float m_master = 1;
  bool m_device = false;
  int m_deviceRate = AudioClip::kSampleRate, m_deviceChannels = 2;
  Limiter m_deviceLimiter, m_recordLimiter;
  std::vector<float> m_deviceBuffer, m_recordBuffer;
  mutable std::recursive_mutex m_lock;  // the device's thread mixes the voices too

  std::string m_recordFile;
  int m_recordRate = 22050;
  double m_recordDue = 0;  // frames owed to the recording
  std::vector<int16_t> m_recorded;
};
