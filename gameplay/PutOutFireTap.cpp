/*
 * Registers the animator, particles and delay under string names; nothing here acts on them.
 */
#include "gameplay/PutOutFireTap.h"

#include "platform/TypeRegistry.h"
#include "platform/SceneObject.h"
#include "platform/anim/Animator.h"

DOUSE_COMPONENT(PutOutFireTap) {
  t.Field("anim", &PutOutFireTap::anim);
  t.Field("particles", &PutOutFireTap::particles);
  t.Field("putOutFireDelay", &PutOutFireTap::putOutFireDelay);
}
