// A 2D affine map for interface layout: screen = M * local, with M = [A C Tx; B D Ty].
#pragma once
#include <cmath>

#include "platform/Math.h"

struct UiAffine {
  float A = 1, B = 0, C = 0, D = 1, Tx = 0, Ty = 0;

  Vec2 Apply(Vec2 p) const { return {A * p.x + C * p.y + Tx, B * p.x + D * p.y + Ty}; }
  Vec2 ApplyVector(Vec2 v) const { return {A * v.x + C * v.y, B * v.x + D * v.y}; }
  float Determinant() const { return A * D - B * C; }

  // This map after `o` (o is applied first).
  UiAffine operator*(const UiAffine& o) const {
    return {A * o.A + C * o.B, B * o.A + D * o.B, A * o.C + C * o.D, B * o.C + D * o.D,
            A * o.Tx + C * o.Ty + Tx, B * o.Tx + D * o.Ty + Ty};
  }

  // False when the map collapses a direction (a zero scale).
  bool Inverse(UiAffine& out) const {
    float det = Determinant();
    if (std::fabs(det) < 1e-12f) return false;
    float inv = 1.0f / det;
    out.A = D * inv;
    out.B = -B * inv;
    out.C = -C * inv;
    out.D = A * inv;
    out.Tx = -(out.A * Tx + out.C * Ty);
    out.Ty = -(out.B * Tx + out.D * Ty);
    return true;
  }

  static UiAffine Translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  // Scale first, then a counter-clockwise turn in degrees.
  static UiAffine RotateScale(float degrees, Vec2 scale) {
    float r = degrees * kDeg2Rad, c = std::cos(r), s = std::sin(r);
    return {c * scale.x, s * scale.x, -s * scale.y, c * scale.y, 0, 0};
  }
};
