// The base of every 2D collider. A collider puts its shapes into the physics world while it is enabled
// on an active object: on the Box2D body of the nearest Rigidbody2D on its object or an ancestor, or,
// without one, on a static body of its own. Shapes follow the object's world transform, lossy scale
// included; changing a shape property rebuilds the fixtures at once.
//
// A collider takes its object's layer (0..31); layers are checked against the layer collision matrix
// on every step, so moving an object to another layer changes what it collides with from the next step.
//
// Subclasses describe their shapes in CreateFixtures (in their .cpp, through the platform-internal
// PhysicsBackend). A collider that collides outside Box2D (particles) returns false from HasFixtures:
// it gets no body and serves as one side of the pairs its ContactSource reports.
#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/physics/ShapeTransform.h"

class b2Body;
class b2Shape;
class b2Fixture;
class Rigidbody2D;

class Collider : public Component {
 public:
  ~Collider() override;

  bool IsTrigger() const { return m_isTrigger; }
  void SetTrigger(bool trigger);
  float Friction() const { return m_friction; }
  void SetFriction(float friction);
  float Restitution() const { return m_restitution; }
  void SetRestitution(float restitution);
  float Density() const { return m_density; }  // a body's mass follows from it when the body uses auto mass
  void SetDensity(float density);
  Vec2 Offset() const { return m_offset; }  // in the object's local space, so scaled with it
  void SetOffset(Vec2 offset);

  // World bounds of the fixtures as of the last step or change; a zero-size rect at the object when
  // the collider is not in the simulation.
  virtual Rect Bounds() const;
  // The body whose fixtures these are, null for a collider on its own static body.
  Rigidbody2D* AttachedRigidbody() const { return m_attached; }
  // In the simulation now (enabled, active, world installed).
  bool InSimulation() const { return m_body != nullptr; }

  virtual bool HasFixtures() const { return true; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Adds this collider's fixtures to `body`; `toBody` maps points of the object's local space (before
  // the offset) into the body's frame. Use AddFixture so each fixture carries this collider's settings.
  virtual void CreateFixtures(b2Body* /*body*/, const ShapeTransform& /*toBody*/) {}
  // Removes them; the default destroys every fixture on the body that belongs to this collider.
  virtual void DestroyFixtures(b2Body* body);
  b2Fixture* AddFixture(b2Body* body, const b2Shape& shape);
  // Rebuilds the fixtures after a shape property changed (no-op outside the simulation).
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  friend class PhysicsBackend;
  friend struct PhysicsWorldState;

  bool m_isTrigger = false;
  float m_friction = 0.4f;
  float m_restitution = 0.0f;
  float m_density = 1.0f;
  Vec2 m_offset{};

  // Simulation state, kept by PhysicsWorld.
  b2Body* m_body = nullptr;        // the body the fixtures are on
  bool m_ownsBody = false;         // a static body of our own
  Rigidbody2D* m_attached = nullptr;
  ShapeTransform m_builtTransform;
  uint64_t m_builtVersion = 0;
  int m_builtLayer = -1;
  int m_worldIndex = -1;           // in the world's list of colliders with fixtures
  std::vector<Collider*> m_partners;  // colliders we are in a contact pair with
};
