/*
 * Plays the platform's clip when a button calls Interact.
 */
#include "gameplay/InteractAnimPlatform.h"

#include "platform/TypeRegistry.h"
#include "platform/anim/Animation.h"

DOUSE_COMPONENT(InteractAnimPlatform) {
  t.Field<Ref<SceneObject>>("buttonAnimPosition", &InteractAnimPlatform::buttonAnimPosition);
  t.Field("anim", &InteractAnimPlatform::anim);
}

void InteractAnimPlatform::Interact() {
  Animation* a = anim.Get();
  if (!a || a->Clips.empty()) return;
  // With no default named, the first clip in the list takes its place; the list has entries by
  // now.
  if (a->DefaultClip.empty()) a->DefaultClip = a->Clips.front();
  a->Play();
}
