// Platform-internal access to the Box2D side of the physics module, for the colliders' shape code and
// for platform modules that work on the same world (terrain outlines, particle water).
//
// Every fixture in the world carries, in its user data pointer, the Collider it belongs to (or 0 for a
// fixture that should take part in no callbacks): contact callbacks, layer filtering and queries all
// find colliders that way. A module adding fixtures of its own puts its Collider there.
#pragma once
#include <box2d/box2d.h>

#include "platform/Math.h"

class Collider;
class Rigidbody2D;

class PhysicsBackend {
 public:
  // Null while no PhysicsWorld is installed.
  static b2World* World();
  static Collider* ColliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
  }
  // The body carrying the collider's fixtures, null outside the simulation.
  static b2Body* BodyOf(const Collider* c);
  static b2Body* BodyOf(const Rigidbody2D* rb);
  // A fixture definition with the collider's material, trigger flag and user data.
  static b2FixtureDef FixtureDef(const Collider& c, const b2Shape& shape);

  static b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
  static Vec2 FromB2(b2Vec2 v) { return {v.x, v.y}; }
};
