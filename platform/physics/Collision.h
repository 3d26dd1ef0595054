// What a collision callback learns about one contact pair, seen from the receiving side.
#pragma once
#include "platform/Math.h"

class Collider;
class Rigidbody2D;
class SceneObject;

struct Collision {
  Collider* collider = nullptr;       // the other collider
  Collider* otherCollider = nullptr;  // ours
  SceneObject* object = nullptr;      // the other collider's object
  Rigidbody2D* rigidbody = nullptr;   // the other collider's body, null when it has none
  Vec2 point;                         // world point, the middle of the contact points
  Vec2 normal;                        // the other's surface normal there, pointing toward ours
  Vec2 relativeVelocity;              // the other's velocity minus ours at the point (before the hit on enter)
};
