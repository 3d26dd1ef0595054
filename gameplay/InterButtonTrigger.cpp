/*
 * Passes water contact on to the InteractableButton of the parent object.
 */
#include "gameplay/InterButtonTrigger.h"

#include "gameplay/InteractableButton.h"
#include "platform/SceneObject.h"
#include "platform/TypeRegistry.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"

DOUSE_COMPONENT(InterButtonTrigger) {
  t.Field("ibt", &InterButtonTrigger::ibt);
  t.Field("anim", &InterButtonTrigger::anim);
  t.Field("m_WaterLayer", &InterButtonTrigger::m_WaterLayer);
}

void InterButtonTrigger::OnTriggerEnter(Collider* other) {
  if (!other || other->Object()->Layer() != m_WaterLayer) return;
  SceneObject* parent = Object()->Parent();
  if (!parent) return;
  // Every water particle that enters may get here; Push ignores all calls after the first, so no
  // check is needed.
  if (auto* button = parent->GetComponent<InteractableButton>()) button->Push();
}
