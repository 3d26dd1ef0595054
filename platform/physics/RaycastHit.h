// The first collider a ray or circle cast meets.
#pragma once
#include "platform/Math.h"

class Collider;
class Rigidbody2D;
class SceneObject;

struct RaycastHit {
  Collider* collider = nullptr;
  SceneObject* object = nullptr;
  Rigidbody2D* rigidbody = nullptr;  // null for a collider on its own static body
  Vec2 point;        // on the surface hit (for a circle cast, where the circle touches it)
  Vec2 normal;       // the surface normal there
  float distance = 0;  // along the cast from its origin (for a circle cast, of the circle's centre)
  float fraction = 0;  // distance / the cast's length
};
