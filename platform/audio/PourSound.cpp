/*
 * Asks the spawner each running frame whether it pours, and starts, holds, fades or stops a single
 * looping voice to match. Pouring again before the fade ends lifts the same voice back to full
 * volume instead of starting a second one.
 */
#include "platform/audio/PourSound.h"

#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/TypeRegistry.h"
#include "platform/audio/AudioClips.h"
#include "platform/water/WaterSpawner.h"

DOUSE_COMPONENT(PourSound) {
  t.Field("Spawner", &PourSound::Spawner);
  t.Field("clip", &PourSound::Clip);
  t.Field("volume", &PourSound::Volume);
  t.Field("fadeOut", &PourSound::FadeOut);
}

void PourSound::Update() {
  AudioMixer& mixer = AudioMixer::Get();
  if (m_voice && !mixer.IsPlaying(m_voice)) m_voice = 0;
  const bool paused = Time::TimeScale() <= 0;  // the loop waits where it is until play goes on
  mixer.SetPaused(m_voice, paused);
  if (paused) return;
  WaterSpawner* spawner = Spawner ? Spawner.Get() : Object()->GetComponent<WaterSpawner>();
  const bool pouring = spawner && spawner->IsActiveAndEnabled() && spawner->IsSpawning();
  if (pouring) {
    if (!m_voice) m_voice = mixer.Play(AudioClips::Find(Clip), Volume, true);
    m_level = 1;
    mixer.SetVolume(m_voice, Volume);
    return;
  }
  if (!m_voice) return;
  // With FadeOut 0.2, a 0.05 s frame takes 0.25 off the level; a FadeOut of 0 or less takes all of
  // it at once.
  m_level -= FadeOut > 0 ? Time::UnscaledDeltaTime() / FadeOut : 1.0f;
  if (m_level <= 0) {
    mixer.Stop(m_voice);
    m_voice = 0;
    m_level = 0;
  } else {
    mixer.SetVolume(m_voice, Volume * m_level);
  }
}

void PourSound::OnDisable() {
  AudioMixer::Get().Stop(m_voice);
  m_voice = 0;
}
