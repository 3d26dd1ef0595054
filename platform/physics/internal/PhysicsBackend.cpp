/*
 * Reads private collider and rigidbody state on behalf of other physics code.
 */
#include "platform/physics/internal/PhysicsBackend.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody2D.h"

b2Body* PhysicsBackend::BodyOf(const Collider* c) { return c->m_body; }
b2Body* PhysicsBackend::BodyOf(const Rigidbody2D* rb) { return rb->m_body; }

// The definition keeps the addresses of both arguments: shape must live until the fixture is
// created, the collider as long as the fixture.
b2FixtureDef PhysicsBackend::FixtureDef(const Collider& c, const b2Shape& shape) {
  b2FixtureDef def;
  def.shape = &shape;
  def.friction = c.m_friction;
  def.restitution = c.m_restitution;
  def.density = c.m_density;
  def.isSensor = c.m_isTrigger;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
  return def;
}
