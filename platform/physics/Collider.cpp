/*
 * Ties a collider component to the physics world: enabling adds it, disabling removes it, and
 * destruction makes the world forget it. Friction and restitution are written straight to the live
 * fixtures, while trigger, density and offset changes ask for a rebuild. A body can carry the
 * fixtures of several colliders, so the loops over its fixture list pick out this collider's own
 * with ColliderOf.
 */
#include "platform/physics/Collider.h"

#include <box2d/box2d.h>

#include "platform/SceneObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/internal/PhysicsBackend.h"

Collider::~Collider() {
  if (PhysicsWorld* w = PhysicsWorld::Get()) w->ForgetCollider(this);
}

void Collider::OnEnable() {
  if (PhysicsWorld* w = PhysicsWorld::Get()) w->AddCollider(this);
}

void Collider::OnDisable() {
  if (PhysicsWorld* w = PhysicsWorld::Get()) w->RemoveCollider(this);
}

void Collider::ShapeChanged() {
  // Outside the simulation m_body is null; the setter's new value is then just stored, ready for
  // the next time fixtures are created.
  if (PhysicsWorld* w = PhysicsWorld::Get(); w && m_body) w->RebuildCollider(this);
}

void Collider::SetTrigger(bool trigger) {
  if (m_isTrigger == trigger) return;
  m_isTrigger = trigger;
  ShapeChanged();
}

void Collider::SetFriction(float friction) {
  m_friction = friction;
  if (m_body)
    for (b2Fixture* f = m_body->GetFixtureList(); f; f = f->GetNext())
      if (PhysicsBackend::ColliderOf(f) == this) f->SetFriction(friction);
}

void Collider::SetRestitution(float restitution) {
  m_restitution = restitution;
  if (m_body)
    for (b2Fixture* f = m_body->GetFixtureList(); f; f = f->GetNext())
      if (PhysicsBackend::ColliderOf(f) == this) f->SetRestitution(restitution);
}

void Collider::SetDensity(float density) {
  if (m_density == density) return;
  m_density = density;
  ShapeChanged();  // and the body's mass with it
}

void Collider::SetOffset(Vec2 offset) {
  if (m_offset == offset) return;
  m_offset = offset;
  ShapeChanged();
}

Rect Collider::Bounds() const {
  if (!m_body) {
    Vec2 p = Object() ? Object()->Position().XY() : Vec2{};
    return {p.x, p.y, 0, 0};
  }
  b2AABB box;
  bool any = false;
  for (b2Fixture* f = m_body->GetFixtureList(); f; f = f->GetNext()) {
    if (PhysicsBackend::ColliderOf(f) != this) continue;
    // From the shape rather than the broad-phase proxy: a body that is not simulated has none.
    for (int i = 0; i < f->GetShape()->GetChildCount(); i++) {
      b2AABB child;
      f->GetShape()->ComputeAABB(&child, m_body->GetTransform(), i);
      // The box starts uninitialised, so the first child's bounds replace it and later ones widen
      // it.
      if (any) box.Combine(child);
      else box = child;
      any = true;
    }
  }
  // A collider can be on a body without fixtures, for example when its shape was too small to
  // build.
  if (!any) {
    b2Vec2 p = m_body->GetPosition();
    return {p.x, p.y, 0, 0};
  }
  return {box.lowerBound.x, box.lowerBound.y, box.upperBound.x - box.lowerBound.x,
          box.upperBound.y - box.lowerBound.y};
}

void Collider::DestroyFixtures(b2Body* body) {
  for (b2Fixture* f = body->GetFixtureList(); f;) {
    // The next pointer is read first, because DestroyFixture frees f.
    b2Fixture* next = f->GetNext();
    if (PhysicsBackend::ColliderOf(f) == this) body->DestroyFixture(f);
    f = next;
  }
}

b2Fixture* Collider::AddFixture(b2Body* body, const b2Shape& shape) {
  // CreateFixture clones the shape, so callers may pass one that lives on their stack.
  b2FixtureDef def = PhysicsBackend::FixtureDef(*this, shape);
  return body->CreateFixture(&def);
}
