/*
 * Start hands the wait to a routine, which then destroys the whole scene object, not just this
 * component.
 */
#include "gameplay/AutoDestroy.h"

#include "platform/SceneObject.h"
#include "platform/TypeRegistry.h"

DOUSE_COMPONENT(AutoDestroy) { t.Field("delay", &AutoDestroy::delay); }

void AutoDestroy::Start() { StartRoutine(DestroyLater()); }

Routine AutoDestroy::DestroyLater() {
  co_await WaitSeconds(delay);
  SceneObject::Destroy(Object());
}
