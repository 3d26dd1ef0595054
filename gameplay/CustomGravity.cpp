/*
 * Start zeroes the body's engine gravity, which would otherwise add to the pull applied in
 * FixedUpdate, so the body must be assigned before Start. With a step of 0.02 s the defaults
 * change the vertical velocity by -0.196.
 */
#include "gameplay/CustomGravity.h"

#include "platform/Time.h"
#include "platform/TypeRegistry.h"
#include "platform/physics/Rigidbody2D.h"

DOUSE_COMPONENT(CustomGravity) {
  t.Field("Rigidbody", &CustomGravity::Rigidbody);
  t.Field("gravityScale", &CustomGravity::gravityScale);
  t.Field("globalGravity", &CustomGravity::globalGravity);
}

void CustomGravity::Start() {
  if (Rigidbody) Rigidbody->SetGravityScale(0);
}

void CustomGravity::FixedUpdate() {
  Rigidbody2D* body = Rigidbody.Get();
  if (!body) return;
  // An acceleration: a change of velocity, independent of mass.
  body->SetVelocity(body->Velocity() + Vec2{0, globalGravity * gravityScale * Time::FixedDeltaTime});
}
