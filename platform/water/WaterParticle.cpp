/*
 * Forwards a particle's position and velocity to its solver slot while it holds one, and falls
 * back to the scene object and a stored velocity when it does not. Enabling registers the particle
 * with the water system and disabling gives the slot back, so the sign of m_id decides which
 * source the accessors use.
 */
#include "platform/water/WaterParticle.h"

#include "platform/SceneObject.h"
#include "platform/TypeRegistry.h"
#include "platform/physics/Collision.h"
#include "platform/water/internal/ParticleSolver.h"
#include "platform/water/WaterSpawner.h"
#include "platform/water/WaterSystem.h"

DOUSE_COMPONENT(WaterParticle) {
  t.Field("lifeTime", &WaterParticle::LifeTime);
  t.Field("radius", &WaterParticle::Radius);
  t.Field("color", &WaterParticle::Color);
}

WaterSpawner* WaterParticle::Spawner() const { return m_spawner.Get(); }
void WaterParticle::SetSpawner(WaterSpawner* s) { m_spawner = s; }

void WaterParticle::OnEnable() {
  Collider::OnEnable();
  WaterSystem::Install()->Register(this);
}

void WaterParticle::OnDisable() {
  // Get rather than Install, so a particle disabled after the system is gone does not bring it
  // back.
  if (WaterSystem* w = WaterSystem::Get()) w->Unregister(this);
  Collider::OnDisable();
}

Vec2 WaterParticle::Position() const {
  if (m_id >= 0) return WaterSystem::Get()->Solver()->Position(m_id);
  return Object() ? Object()->Position().XY() : Vec2{};
}

void WaterParticle::SetPosition(Vec2 p) {
  if (!Object()) return;
  Object()->SetPosition(Vec3(p, Object()->Position().z));
  if (m_id >= 0) {
    WaterSystem::Get()->Solver()->SetPosition(m_id, p);
    // Records the version this move produced, or the next AfterWorldStep would take it for an
    // outside move and push the position again.
    m_syncedVersion = Object()->TransformVersion();
  }
}

Vec2 WaterParticle::Velocity() const {
  return m_id >= 0 ? WaterSystem::Get()->Solver()->Velocity(m_id) : m_velocity;
}

void WaterParticle::SetVelocity(Vec2 v) {
  m_velocity = v;
  if (m_id >= 0) WaterSystem::Get()->Solver()->SetVelocity(m_id, v);
}

void WaterParticle::OnCollisionEnter(const Collision& c) {
  WaterSpawner* s = m_spawner.Get();
  if (s && s->OnParticleCollisionEnter) s->OnParticleCollisionEnter(this, c.object);
}
