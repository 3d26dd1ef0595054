// A Box2D body for its object: the colliders on the object and its descendants (up to the next
// Rigidbody2D) become its fixtures. Dynamic bodies write their pose back into the object after each
// step; moving the object (or any body through SetPosition/SetRotation) teleports the body.
#pragma once
#include <optional>

#include "platform/Component.h"
#include "platform/Math.h"

class b2Body;

enum class BodyType { Dynamic, Kinematic, Static };
// Force: applied over the step (units of mass * acceleration). Impulse: an instant change of momentum.
enum class ForceMode { Force, Impulse };

class Rigidbody2D : public Component {
 public:
  BodyType Type() const { return m_type; }
  void SetType(BodyType type);

  // With auto mass the mass follows from the colliders' density and area; otherwise it is Mass().
  float Mass() const;
  void SetMass(float mass);
  bool UseAutoMass() const { return m_useAutoMass; }
  void SetUseAutoMass(bool autoMass);
  float GravityScale() const { return m_gravityScale; }
  void SetGravityScale(float scale);
  float LinearDamping() const { return m_linearDamping; }
  void SetLinearDamping(float damping);
  float AngularDamping() const { return m_angularDamping; }
  void SetAngularDamping(float damping);
  bool FixedRotation() const { return m_fixedRotation; }
  void SetFixedRotation(bool fixed);
  // A body that is not simulated keeps its state but neither moves nor collides.
  bool Simulated() const { return m_simulated; }
  void SetSimulated(bool simulated);
  // Continuous collision against other moving bodies, for small fast things.
  bool Bullet() const { return m_bullet; }
  void SetBullet(bool bullet);

  Vec2 Velocity() const;
  void SetVelocity(Vec2 v);
  float AngularVelocity() const;  // degrees per second, counter-clockwise
  void SetAngularVelocity(float degreesPerSecond);

  void AddForce(Vec2 force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode mode = ForceMode::Force);
  void AddTorque(float torque, ForceMode mode = ForceMode::Force);

  Vec2 Position() const;
  float Rotation() const;  // degrees
  // Teleports body and object at once.
  void SetPosition(Vec2 p);
  void SetRotation(float degrees);
  // Moves there over the next physics step with the velocity that takes, so a kinematic body carries
  // and pushes what it touches; it ends exactly there.
  void MovePosition(Vec2 p);

  bool IsAwake() const;
  void Sleep();
  void WakeUp();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend class PhysicsBackend;
  void ApplyMass();

  BodyType m_type = BodyType::Dynamic;
  float m_mass = 1.0f;
  bool m_useAutoMass = false;
  float m_gravityScale = 1.0f;
  float m_linearDamping = 0.0f;
  float m_angularDamping = 0.05f;
  bool m_fixedRotation = false;
  bool m_simulated = true;
  bool m_bullet = false;
  // Kept while out of the simulation, handed to the body when it is made.
  Vec2 m_velocity{};
  float m_angularVelocity = 0;

  b2Body* m_body = nullptr;
  uint64_t m_syncedVersion = 0;
  std::optional<Vec2> m_moveTarget;
  Vec2 m_velocityBeforeMove{};
  int m_worldIndex = -1;
};
