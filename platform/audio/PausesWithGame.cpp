/*
 * Compares the time scale with a remembered flag each frame and touches the object's audio sources
 * only when the two differ.
 */
#include "platform/audio/PausesWithGame.h"

#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/TypeRegistry.h"
#include "platform/audio/AudioSource.h"

DOUSE_COMPONENT(PausesWithGame) {}

void PausesWithGame::Update() {
  const bool paused = Time::TimeScale() == 0;
  if (paused == m_paused) return;
  if (!paused) {
    Resume();
    return;
  }
  for (AudioSource* s : Object()->GetComponents<AudioSource>()) s->Pause();
  m_paused = true;
}

// Disabling in mid-pause lets the sources go too, so none stays paused.
void PausesWithGame::OnDisable() { Resume(); }

void PausesWithGame::Resume() {
  if (!m_paused) return;
  for (AudioSource* s : Object()->GetComponents<AudioSource>()) s->UnPause();
  m_paused = false;
}
