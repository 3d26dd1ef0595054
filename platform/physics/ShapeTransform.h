// An affine map from a collider's local space into the frame of the body that carries its fixtures.
// Box2D bodies have only a position and an angle, so a collider's scale (and any skew a rotated child
// of a non-uniformly scaled parent picks up) is baked into its shapes through this map.
#pragma once
#include <algorithm>
#include <cmath>

#include "platform/Math.h"

struct ShapeTransform {
  // x' = A.x * p.x + B.x * p.y + Origin
  Vec2 A{1, 0};
  Vec2 B{0, 1};
  Vec2 Origin{};

  Vec2 Apply(Vec2 p) const { return A * p.x + B * p.y + Origin; }
  // Below zero for a mirroring map: polygon windings flip.
  float Determinant() const { return Vec2::Cross(A, B); }
  // The radius a circle gets: the larger axis stretch, so a squashed circle never shrinks its collision.
  float RadiusScale() const { return std::max(A.Length(), B.Length()); }
  bool Near(const ShapeTransform& o, float eps = 1e-5f) const {
    auto close = [eps](Vec2 a, Vec2 b) { return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps; };
    return close(A, o.A) && close(B, o.B) && close(Origin, o.Origin);
  }
};
