/*
 * Registers the group settings and walks up from an object to find an enabled group that forbids
 * interaction; a null object is allowed.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/SceneObject.h"
#include "platform/TypeRegistry.h"

DOUSE_COMPONENT(CanvasGroup) {
  t.Field("Alpha", &CanvasGroup::Alpha);
  t.Field("BlocksRaycasts", &CanvasGroup::BlocksRaycasts);
  t.Field("Interactable", &CanvasGroup::Interactable);
}

bool CanvasGroup::AllowsInteraction(const SceneObject* o) {
  for (; o; o = o->Parent())
    for (CanvasGroup* g : o->GetComponents<CanvasGroup>())
      if (g->Enabled() && !g->Interactable) return false;
  return true;
}
