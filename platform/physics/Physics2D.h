// World queries and collision settings. Queries bring moved transforms into the world first, so they
// see the scene as it is now; with no PhysicsWorld installed they find nothing.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/Math.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RaycastHit.h"

class Collider;

class Physics2D {
 public:
  static constexpr float kMaxQueryDistance = 1000.0f;

  static Vec2 Gravity();
  static void SetGravity(Vec2 g);

  // The first collider on a layer in the mask along the ray; a ray starting inside a shape does not
  // hit that shape.
  static std::optional<RaycastHit> Raycast(Vec2 origin, Vec2 direction, float distance = kMaxQueryDistance,
                                           uint32_t layerMask = LayerMask::All);
  // The first collider a moving circle touches. One overlapping the circle at the start is hit at
  // distance 0, at the origin, with the normal facing back along the cast.
  static std::optional<RaycastHit> CircleCast(Vec2 origin, float radius, Vec2 direction,
                                              float distance = kMaxQueryDistance,
                                              uint32_t layerMask = LayerMask::All);
  static Collider* OverlapPoint(Vec2 point, uint32_t layerMask = LayerMask::All);
  static std::vector<Collider*> OverlapCircle(Vec2 center, float radius, uint32_t layerMask = LayerMask::All);
  // Whether queries report triggers (default true).
  static bool QueriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);

  // Until either collider is destroyed (disabling keeps it).
  static void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);
  static bool GetIgnoreCollision(const Collider* a, const Collider* b);

  // The layer matrix; a change applies to touching pairs from the next step.
  static void SetLayerCollision(int a, int b, bool collide);
  static bool LayersCollide(int a, int b);

  // Pushes moved objects into the world now (queries and each step do this themselves).
  static void SyncTransforms();
};
