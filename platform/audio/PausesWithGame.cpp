#include "platform/audio/PausesWithGame.h"

#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/TypeRegistry.h"
#include "platform/audio/AudioSource.h"

DOUSE_COMPONENT(PausesWithGame) {}

void PausesWithGame::Update() {
  const bool paused = Time::TimeScale() == 0;
  if (paused == m_silenced) return;
  if (!paused) {
    Restore();
    return;
  }
  m_volumes.clear();
  for (AudioSource* s : Object()->GetComponents<AudioSource>()) {
    m_volumes.push_back(s->Volume());
    s->SetVolume(0);
  }
  m_silenced = true;
}

void PausesWithGame::OnDisable() { Restore(); }

void PausesWithGame::Restore() {
  if (!m_silenced) return;
  size_t i = 0;
  for (AudioSource* s : Object()->GetComponents<AudioSource>())
    if (i < m_volumes.size()) s->SetVolume(m_volumes[i++]);
  m_silenced = false;
}
