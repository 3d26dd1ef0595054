// Splits a simple polygon (either winding, concave allowed) into convex counter-clockwise pieces of at
// most maxVertices each: ear clipping, then merging neighbouring pieces while they stay convex.
// Near-duplicate and collinear points are dropped first; pieces too thin for Box2D are left out.
#pragma once
#include <vector>

#include "platform/Math.h"

class ConvexDecomposition {
 public:
  static std::vector<std::vector<Vec2>> Split(const std::vector<Vec2>& outline, int maxVertices, float weldDistance);
  static float SignedArea(const std::vector<Vec2>& points);  // > 0 counter-clockwise
};
