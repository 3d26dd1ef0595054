/*
 * Registers the sorting order and builds canvas objects; RectTransform::FrameOf gives any object
 * with a Canvas the full screen, whatever its RectTransform says.
 */
#include "platform/ui/Canvas.h"

#include "platform/SceneObject.h"
#include "platform/TypeRegistry.h"
#include "platform/ui/RectTransform.h"

DOUSE_COMPONENT(Canvas) { t.Field("SortingOrder", &Canvas::SortingOrder); }

Canvas* Canvas::Create(const std::string& name, SceneObject* parent, int sortingOrder) {
  SceneObject* o = SceneObject::Create(name, parent);
  o->AddComponent<RectTransform>()->Stretch();
  Canvas* c = o->AddComponent<Canvas>();
  c->SortingOrder = sortingOrder;
  return c;
}
