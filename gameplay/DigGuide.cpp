/*
 * Update has two modes: until dismissal it restarts the finger after each rest, and from then on
 * it only fades the sprites and finally deactivates the object.
 */
#include "gameplay/DigGuide.h"

#include <algorithm>

#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/TypeRegistry.h"
#include "platform/anim/PathFollower.h"
#include "platform/render/SpriteRenderer.h"

DOUSE_COMPONENT(DigGuide) {
  t.Field("FadeTime", &DigGuide::FadeTime);
  t.Field("RestTime", &DigGuide::RestTime);
  t.Field("Finger", &DigGuide::Finger);
}

void DigGuide::Dismiss() {
  if (m_dismissed) return;
  m_dismissed = true;
  // The starting alphas are kept because Update scales from them; a sprite at 0.5 goes to 0.45
  // when m_alpha is 0.9.
  for (SpriteRenderer* s : Object()->GetComponentsInChildren<SpriteRenderer>()) m_faded.push_back({s, s->Color.a});
}

void DigGuide::DismissIn(SceneObject* level) {
  if (!level) return;
  for (DigGuide* g : level->GetComponentsInChildren<DigGuide>()) g->Dismiss();
}

void DigGuide::RemoveIn(SceneObject* level) {
  if (!level) return;
  for (DigGuide* g : level->GetComponentsInChildren<DigGuide>()) {
    // Marked as dismissed too, so a later Dismiss returns early.
    g->m_dismissed = true;
    g->Object()->SetActive(false);
  }
}

void DigGuide::Update() {
  const float dt = Time::DeltaTime();
  if (m_dismissed) {
    m_alpha = FadeTime > 0 ? std::max(0.0f, m_alpha - dt / FadeTime) : 0.0f;
    for (Faded& f : m_faded)
      if (SpriteRenderer* s = f.sprite.Get()) s->Color.a = f.alpha * m_alpha;
    if (m_alpha <= 0) Object()->SetActive(false);
    return;
  }
  PathFollower* finger = Finger.Get();
  // Rest time counts only while the finger stands still.
  if (!finger || finger->Playing) return;
  m_rest += dt;
  if (m_rest < RestTime) return;
  m_rest = 0;
  finger->Reset();
  finger->Playing = true;
}
