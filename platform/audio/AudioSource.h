// Plays clips from a scene object: one main clip (Play, optionally looping) and any number of one-shots
// over it. Disabling the source, or its object leaving the scene, stops everything it plays.
#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"

class AudioSource : public Component {
 public:
  bool PlayOnAwake = true;  // plays the clip each time the source becomes enabled

  const AudioClip* Clip() const { return m_clip; }
  void SetClip(const AudioClip* clip) { m_clip = clip; }
  float Volume() const { return m_volume; }
  void SetVolume(float volume);  // 0..1; a playing clip follows at once
  bool Loop() const { return m_loop; }
  void SetLoop(bool loop) { m_loop = loop; }  // for the next Play

  // Starts the clip from its beginning (again, when it is playing). Nothing plays on a disabled source.
  void Play();
  // Plays a clip once over whatever plays, at Volume() * volumeScale; Stop ends it too.
  void PlayOneShot(const AudioClip* clip, float volumeScale = 1);
  void Stop();
  // Holds the clip and its one-shots where they are, silent, until UnPause goes on from there. A
  // paused source still counts as playing: it has time left.
  void Pause();
  void UnPause();
  bool IsPaused() const { return m_paused; }
  // The clip or a one-shot still has time left (a looping clip until stopped).
  bool IsPlaying() const;
  // Seconds into the main clip (0 when it is not playing).
  float PlaybackTime() const;
  // What the main clip is heard at, the listener's volume included (0 when it is not playing or paused).
  float EffectiveVolume() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Prune() const;

  const AudioClip* m_clip = nullptr;
  float m_volume = 1;
  bool m_loop = false;
  bool m_paused = false;
  AudioMixer::VoiceId m_voice = 0;
  struct OneShot {
    AudioMixer::VoiceId voice;
    float scale;
  };
  mutable std::vector<OneShot> m_oneShots;
};
