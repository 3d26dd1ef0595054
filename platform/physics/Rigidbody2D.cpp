/*
 * Holds the settings and motion of a body and passes them to a Box2D body while one exists.
 * PhysicsWorld creates that body in OnEnable and removes it in OnDisable; in between, m_body is
 * the source for pose and velocity, and outside that time the stored fields and the scene object
 * answer instead. Setters therefore store the value as well as forwarding it, so AddBody can build
 * from it later. Angles are degrees here and radians in Box2D.
 */
#include "platform/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include "platform/SceneObject.h"
#include "platform/TypeRegistry.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/internal/PhysicsBackend.h"

DOUSE_COMPONENT(Rigidbody2D) {
  using R = Rigidbody2D;
  t.Property<BodyType>("bodyType", [](const R& r) { return r.Type(); }, [](R& r, BodyType v) { r.SetType(v); }, "Body");
  t.Property<float>("mass", [](const R& r) { return r.Mass(); }, [](R& r, float v) { r.SetMass(v); }, "Body");
  t.Property<bool>("useAutoMass", [](const R& r) { return r.UseAutoMass(); },
                   [](R& r, bool v) { r.SetUseAutoMass(v); }, "Body");
  t.Property<float>("gravityScale", [](const R& r) { return r.GravityScale(); },
                    [](R& r, float v) { r.SetGravityScale(v); }, "Body");
  t.Property<float>("linearDamping", [](const R& r) { return r.LinearDamping(); },
                    [](R& r, float v) { r.SetLinearDamping(v); }, "Body");
  t.Property<float>("angularDamping", [](const R& r) { return r.AngularDamping(); },
                    [](R& r, float v) { r.SetAngularDamping(v); }, "Body");
  t.Property<bool>("fixedRotation", [](const R& r) { return r.FixedRotation(); },
                   [](R& r, bool v) { r.SetFixedRotation(v); }, "Body");
  t.Property<bool>("simulated", [](const R& r) { return r.Simulated(); }, [](R& r, bool v) { r.SetSimulated(v); },
                   "Body");
  t.Property<bool>("bullet", [](const R& r) { return r.Bullet(); }, [](R& r, bool v) { r.SetBullet(v); }, "Body");
}

namespace {
b2BodyType ToB2(BodyType t) {
  switch (t) {
    case BodyType::Dynamic: return b2_dynamicBody;
    case BodyType::Kinematic: return b2_kinematicBody;
    case BodyType::Static: return b2_staticBody;
  }
  return b2_dynamicBody;
}
}  // namespace

void Rigidbody2D::OnEnable() {
  if (PhysicsWorld* w = PhysicsWorld::Get()) w->AddBody(this);
}

void Rigidbody2D::OnDisable() {
  if (PhysicsWorld* w = PhysicsWorld::Get()) w->RemoveBody(this);
  // A move still waiting is dropped, so it does not take effect when the component is enabled
  // again.
  m_moveTarget.reset();
}

// Has to run again whenever Box2D recomputes the mass, as it does when fixtures, type or fixed
// rotation change. Non-dynamic bodies have no mass to set and are skipped.
void Rigidbody2D::ApplyMass() {
  if (!m_body || m_body->GetType() != b2_dynamicBody) return;
  // Starts from the mass, centre and inertia that the fixtures' densities give; with auto mass
  // that is already the result.
  m_body->ResetMassData();
  if (m_useAutoMass) return;
  b2MassData md;
  m_body->GetMassData(&md);
  // The floor keeps a zero or negative setting from reaching Box2D as the mass.
  float mass = std::max(m_mass, 1e-4f);
  if (md.mass > 0) {
    // About the body origin I = Ic + m c^2, so scaling both by the same ratio keeps the centre.
    md.I *= mass / md.mass;
  } else {
    md.center.SetZero();
    // A disc's inertia is m r^2 / 2, and with r = 0.5 that is 0.125 m.
    md.I = mass * 0.125f;  // a disc of radius 0.5, for bodies without solid fixtures
  }
  md.mass = mass;
  m_body->SetMassData(&md);
}

void Rigidbody2D::SetType(BodyType type) {
  m_type = type;
  if (m_body) {
    m_body->SetType(ToB2(type));
    ApplyMass();
  }
}

float Rigidbody2D::Mass() const {
  // The live value, which with auto mass comes from the fixtures and can differ from m_mass.
  if (m_body && m_body->GetType() == b2_dynamicBody) return m_body->GetMass();
  return m_mass;
}

void Rigidbody2D::SetMass(float mass) {
  m_mass = mass;
  ApplyMass();
}

void Rigidbody2D::SetUseAutoMass(bool autoMass) {
  m_useAutoMass = autoMass;
  ApplyMass();
}

void Rigidbody2D::SetGravityScale(float scale) {
  m_gravityScale = scale;
  if (m_body) m_body->SetGravityScale(scale);
}

void Rigidbody2D::SetLinearDamping(float damping) {
  m_linearDamping = damping;
  if (m_body) m_body->SetLinearDamping(damping);
}

void Rigidbody2D::SetAngularDamping(float damping) {
  m_angularDamping = damping;
  if (m_body) m_body->SetAngularDamping(damping);
}

void Rigidbody2D::SetFixedRotation(bool fixed) {
  m_fixedRotation = fixed;
  if (m_body) {
    m_body->SetFixedRotation(fixed);
    ApplyMass();
  }
}

void Rigidbody2D::SetSimulated(bool simulated) {
  m_simulated = simulated;
  if (m_body) m_body->SetEnabled(simulated);
}

void Rigidbody2D::SetBullet(bool bullet) {
  m_bullet = bullet;
  if (m_body) m_body->SetBullet(bullet);
}

Vec2 Rigidbody2D::Velocity() const { return m_body ? PhysicsBackend::FromB2(m_body->GetLinearVelocity()) : m_velocity; }

void Rigidbody2D::SetVelocity(Vec2 v) {
  m_velocity = v;
  if (m_body) m_body->SetLinearVelocity(PhysicsBackend::ToB2(v));
}

float Rigidbody2D::AngularVelocity() const {
  // Box2D works in radians per second, so the value is converted on the way out and on the way in.
  return m_body ? m_body->GetAngularVelocity() * kRad2Deg : m_angularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  m_angularVelocity = degreesPerSecond;
  if (m_body) m_body->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode mode) {
  if (!m_body) {
    // Without a body an impulse can still become velocity: 10 on a mass of 2 adds 5. A continuous
    // force needs a step to act over, so it is dropped.
    if (mode == ForceMode::Impulse && m_type == BodyType::Dynamic) m_velocity += force / std::max(m_mass, 1e-4f);
    return;
  }
  if (mode == ForceMode::Force) m_body->ApplyForceToCenter(PhysicsBackend::ToB2(force), true);
  else m_body->ApplyLinearImpulseToCenter(PhysicsBackend::ToB2(force), true);
}

void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode mode) {
  // Without a body there is no centre of mass to turn about, so the point is ignored and only the
  // linear part remains.
  if (!m_body) return AddForce(force, mode);
  if (mode == ForceMode::Force) m_body->ApplyForce(PhysicsBackend::ToB2(force), PhysicsBackend::ToB2(worldPoint), true);
  else m_body->ApplyLinearImpulse(PhysicsBackend::ToB2(force), PhysicsBackend::ToB2(worldPoint), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode mode) {
  if (!m_body) return;
  if (mode == ForceMode::Force) m_body->ApplyTorque(torque, true);
  else m_body->ApplyAngularImpulse(torque, true);
}

Vec2 Rigidbody2D::Position() const {
  if (m_body) return PhysicsBackend::FromB2(m_body->GetPosition());
  return Object() ? Object()->Position().XY() : Vec2{};
}

float Rigidbody2D::Rotation() const {
  if (m_body) return m_body->GetAngle() * kRad2Deg;
  return Object() ? Object()->Rotation() : 0.0f;
}

// A teleport: object and body are both set at once, without sweeping through what lies between.
void Rigidbody2D::SetPosition(Vec2 p) {
  SceneObject* o = Object();
  if (o) o->SetPosition(Vec3(p, o->Position().z));
  if (!m_body) return;
  m_body->SetTransform(PhysicsBackend::ToB2(p), m_body->GetAngle());
  if (m_body->GetType() != b2_staticBody) m_body->SetAwake(true);
  // A pending MovePosition would otherwise pull the body away again in the next step.
  m_moveTarget.reset();
  // Object and body already agree, so the next SyncBody need not push this pose a second time.
  if (o) m_syncedVersion = o->TransformVersion();
}

void Rigidbody2D::SetRotation(float degrees) {
  SceneObject* o = Object();
  if (o) o->SetRotation(degrees);
  if (!m_body) return;
  m_body->SetTransform(m_body->GetPosition(), degrees * kDeg2Rad);
  if (m_body->GetType() != b2_staticBody) m_body->SetAwake(true);
  // Records the new version as SetPosition does, but leaves a pending move target in place.
  if (o) m_syncedVersion = o->TransformVersion();
}

void Rigidbody2D::MovePosition(Vec2 p) {
  // A static body is not moved by velocity, and without a body no step would carry out the move,
  // so both cases jump straight there.
  if (!m_body || m_body->GetType() == b2_staticBody) {
    SetPosition(p);
    return;
  }
  // Only stored: the next physics step turns it into a velocity and clears it afterwards. Of
  // several calls before that step, the last one counts.
  m_moveTarget = p;
}

bool Rigidbody2D::IsAwake() const { return m_body && m_body->IsAwake(); }
void Rigidbody2D::Sleep() {
  if (m_body) m_body->SetAwake(false);
}
void Rigidbody2D::WakeUp() {
  if (m_body) m_body->SetAwake(true);
}
