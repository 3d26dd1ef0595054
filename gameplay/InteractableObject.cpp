/*
 * Registers the push-flash anchor under its field name and resolves it, falling back to the
 * component's own object.
 */
#include "gameplay/InteractableObject.h"

#include "platform/SceneObject.h"
#include "platform/TypeRegistry.h"

DOUSE_COMPONENT(InteractableObject) { t.Field("buttonAnimPosition", &InteractableObject::buttonAnimPosition); }

SceneObject* InteractableObject::GetButtonAnimPosition() const {
  return buttonAnimPosition ? buttonAnimPosition.Get() : Object();
}
