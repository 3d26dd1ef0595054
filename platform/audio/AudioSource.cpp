/*
 * Ties a scene object to voices in the shared mixer, holding ids rather than the voices
 * themselves. Volume and pause changes are passed to the main voice and each one-shot, while a new
 * clip or loop setting waits for the next Play. Voices end in the mixer without notice, so ids
 * here can be stale; the mixer ignores those, and Prune drops finished one-shots.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/TypeRegistry.h"
#include "platform/audio/AudioClips.h"

DOUSE_COMPONENT(AudioSource) {
  // Stored as a path: reading gives an empty one for an unregistered clip, and setting one may
  // load the .wav through Find.
  t.Property<std::string>(
      "clip", [](const AudioSource& s) { return AudioClips::PathOf(s.Clip()); },
      [](AudioSource& s, std::string path) { s.SetClip(path.empty() ? nullptr : AudioClips::Find(path)); });
  t.Property<float>(
      "volume", [](const AudioSource& s) { return s.Volume(); }, [](AudioSource& s, float v) { s.SetVolume(v); });
  t.Property<bool>(
      "loop", [](const AudioSource& s) { return s.Loop(); }, [](AudioSource& s, bool v) { s.SetLoop(v); });
  t.Field("playOnAwake", &AudioSource::PlayOnAwake);
}

void AudioSource::SetVolume(float volume) {
  m_volume = std::clamp(volume, 0.0f, 1.0f);
  AudioMixer& mixer = AudioMixer::Get();
  mixer.SetVolume(m_voice, m_volume);
  // Each one-shot keeps its own scale, so the product is worked out afresh. The mixer caps it:
  // volume 0.8 at scale 2 plays at 1.
  for (auto& s : m_oneShots) mixer.SetVolume(s.voice, m_volume * s.scale);
}

void AudioSource::Play() {
  AudioMixer& mixer = AudioMixer::Get();
  // Ends the old main voice even when the source is disabled and nothing new starts; one-shots are
  // left alone.
  mixer.Stop(m_voice);
  m_voice = 0;
  m_paused = false;
  if (!IsActiveAndEnabled()) return;
  m_voice = mixer.Play(m_clip, m_volume, m_loop);
}

void AudioSource::PlayOneShot(const AudioClip* clip, float volumeScale) {
  if (!IsActiveAndEnabled() || !clip) return;
  // Clears ended one-shots first, so a source that fires many doesn't gather dead ids.
  Prune();
  volumeScale = std::max(0.0f, volumeScale);
  AudioMixer& mixer = AudioMixer::Get();
  // An empty clip gives id 0 and isn't kept.
  if (auto id = mixer.Play(clip, m_volume * volumeScale, false)) {
    mixer.SetPaused(id, m_paused);  // waits with the rest of a paused source
    m_oneShots.push_back({id, volumeScale});
  }
}

void AudioSource::Stop() {
  AudioMixer& mixer = AudioMixer::Get();
  mixer.Stop(m_voice);
  m_voice = 0;
  for (auto& s : m_oneShots) mixer.Stop(s.voice);
  m_oneShots.clear();
  m_paused = false;
}

void AudioSource::Pause() {
  if (m_paused) return;
  m_paused = true;
  AudioMixer& mixer = AudioMixer::Get();
  mixer.SetPaused(m_voice, true);
  for (auto& s : m_oneShots) mixer.SetPaused(s.voice, true);
}

void AudioSource::UnPause() {
  if (!m_paused) return;
  m_paused = false;
  AudioMixer& mixer = AudioMixer::Get();
  mixer.SetPaused(m_voice, false);
  for (auto& s : m_oneShots) mixer.SetPaused(s.voice, false);
}

// Const because IsPlaying needs it, which is why the list is mutable.
void AudioSource::Prune() const {
  const AudioMixer& mixer = AudioMixer::Get();
  m_oneShots.erase(std::remove_if(m_oneShots.begin(), m_oneShots.end(),
                                  [&](const OneShot& s) { return !mixer.IsPlaying(s.voice); }),
                   m_oneShots.end());
}

bool AudioSource::IsPlaying() const {
  Prune();
  return AudioMixer::Get().IsPlaying(m_voice) || !m_oneShots.empty();
}

// Wraps with each round of a looping clip, as the mixer's elapsed does.
float AudioSource::PlaybackTime() const {
  const AudioMixer::Voice* v = AudioMixer::Get().Find(m_voice);
  return v ? v->elapsed : 0.0f;
}

float AudioSource::EffectiveVolume() const { return AudioMixer::Get().EffectiveVolume(m_voice); }

void AudioSource::OnEnable() {
  if (PlayOnAwake && m_clip) Play();
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }
