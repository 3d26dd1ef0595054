/*
 * Answers animation events whose name matches while the component is active, and counts only the
 * plays for which the mixer returned a voice.
 */
#include "platform/audio/SoundOnEvent.h"

#include "platform/TypeRegistry.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioMixer.h"

DOUSE_COMPONENT(SoundOnEvent) {
  t.Field("event", &SoundOnEvent::Event);
  t.Field("clip", &SoundOnEvent::Clip);
  t.Field("volume", &SoundOnEvent::Volume);
}

void SoundOnEvent::OnAnimationEvent(const std::string& name) {
  if (name != Event || !IsActiveAndEnabled()) return;
  if (AudioMixer::Get().Play(AudioClips::Find(Clip), Volume, false)) m_played++;
}
