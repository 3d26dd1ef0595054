/*
 * Supplies the small value types and float helpers that shapes and painters compute with. Points
 * and bounds are passed by value, and each operation returns a new result instead of changing its
 * operands, so expressions can be chained without side effects. Divisors are used as given, so
 * callers keep them non-zero.
 */
#pragma once

#include <algorithm>
#include <cmath>

// 2D point in canvas pixels: x right, y down.
struct ArtVec {
  float X = 0, Y = 0;
  ArtVec operator+(ArtVec o) const { return {X + o.X, Y + o.Y}; }
  ArtVec operator-(ArtVec o) const { return {X - o.X, Y - o.Y}; }
  ArtVec operator*(float k) const { return {X * k, Y * k}; }
  ArtVec operator/(float k) const { return {X / k, Y / k}; }
  ArtVec operator-() const { return {-X, -Y}; }
};

inline float Dot(ArtVec a, ArtVec b) { return a.X * b.X + a.Y * b.Y; }
inline float Cross(ArtVec a, ArtVec b) { return a.X * b.Y - a.Y * b.X; }
inline float Length(ArtVec a) { return std::sqrt(Dot(a, a)); }
inline ArtVec Lerp(ArtVec a, ArtVec b, float t) { return a + (b - a) * t; }
// With y pointing down, a positive angle turns clockwise on screen: (1, 0) turned by ArtPi / 2
// becomes about (0, 1), which is below.
inline ArtVec Rotated(ArtVec a, float radians) {
  const float c = std::cos(radians), s = std::sin(radians);
  return {a.X * c - a.Y * s, a.X * s + a.Y * c};
}

// Axis-aligned bounds used to limit which pixels a shape touches.
struct ArtRect {
  float X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
  static ArtRect Around(ArtVec c, float rx, float ry) { return {c.X - rx, c.Y - ry, c.X + rx, c.Y + ry}; }
  ArtRect Expanded(float d) const { return {X0 - d, Y0 - d, X1 + d, Y1 + d}; }
  ArtRect Moved(ArtVec d) const { return {X0 + d.X, Y0 + d.Y, X1 + d.X, Y1 + d.Y}; }
  ArtRect United(const ArtRect& o) const {
    return {std::min(X0, o.X0), std::min(Y0, o.Y0), std::max(X1, o.X1), std::max(Y1, o.Y1)};
  }
  float Width() const { return X1 - X0; }
  float Height() const { return Y1 - Y0; }
};

inline float ArtClamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// Eases from 0 at e0 to 1 at e1, with flat ends; edges 0 and 1 with v = 0.25 give 0.15625. The
// edges must differ.
inline float ArtSmoothstep(float e0, float e1, float v) {
  const float t = ArtClamp01((v - e0) / (e1 - e0));
  return t * t * (3.0f - 2.0f * t);
}
inline float ArtMixf(float a, float b, float t) { return a + (b - a) * t; }
constexpr float ArtPi = 3.14159265358979f;
