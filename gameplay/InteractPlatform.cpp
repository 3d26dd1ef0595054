/*
 * Starts the slide when a button calls Interact, handing the spline the duration in seconds;
 * without a spline the platform stays put.
 */
#include "gameplay/InteractPlatform.h"

#include "gameplay/Spline.h"
#include "platform/TypeRegistry.h"

DOUSE_COMPONENT(InteractPlatform) {
  t.Field<Ref<SceneObject>>("buttonAnimPosition", &InteractPlatform::buttonAnimPosition);
  t.Field("animTime", &InteractPlatform::animTime);
  t.Field("spline", &InteractPlatform::spline);
  t.Field("visual", &InteractPlatform::visual);
}

void InteractPlatform::Interact() {
  if (spline) spline->Move(animTime);
}
