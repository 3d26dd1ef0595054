/*
 * Turns the tracked object's change of position or angle since the last frame into a speed, and
 * keeps one looping voice going while that speed is above the threshold. The voice id is the whole
 * playing state, 0 meaning none. Start has to take the first pose before Update measures against
 * it.
 */
#include "platform/audio/MoveSound.h"

#include <cmath>

#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/TypeRegistry.h"
#include "platform/audio/AudioClips.h"

DOUSE_COMPONENT(MoveSound) {
  t.Field("Target", &MoveSound::Target);
  t.Field("clip", &MoveSound::Clip);
  t.Field("volume", &MoveSound::Volume);
  t.Field("minSpeed", &MoveSound::MinSpeed);
  t.Field("stillTime", &MoveSound::StillTime);
}

SceneObject* MoveSound::Tracked() const { return Target ? Target.Get() : Object(); }

void MoveSound::Start() {
  m_lastPos = Tracked()->Position().XY();
  m_lastAngle = Tracked()->Rotation();
}

void MoveSound::Update() {
  AudioMixer& mixer = AudioMixer::Get();
  if (m_voice && !mixer.IsPlaying(m_voice)) m_voice = 0;
  const float dt = Time::DeltaTime();
  mixer.SetPaused(m_voice, dt <= 0);  // frozen: the sound waits with the piece
  // Leaves before the division by dt, and keeps the old pose to measure from.
  if (dt <= 0) return;
  mixer.SetVolume(m_voice, Volume);
  SceneObject* o = Tracked();
  const Vec2 pos = o->Position().XY();
  const float angle = o->Rotation();
  // The larger rate wins, not the sum: 0.02 units and 0.01 radians in a 0.02 s frame give 1.
  const float speed = std::max(Vec2::Distance(pos, m_lastPos), std::fabs(angle - m_lastAngle)) / dt;
  m_lastPos = pos;
  m_lastAngle = angle;
  if (speed > MinSpeed) {
    m_still = 0;
    if (!m_voice) m_voice = mixer.Play(AudioClips::Find(Clip), Volume, true);
    return;
  }
  m_still += dt;
  if (m_voice && m_still >= StillTime) {
    mixer.Stop(m_voice);
    m_voice = 0;
  }
}

void MoveSound::OnDisable() {
  AudioMixer::Get().Stop(m_voice);
  m_voice = 0;
}
