// A point given by a centre, a radius and an angle in degrees.
#pragma once
#include <cmath>

#include "platform/Math.h"

struct Polar {
  static constexpr float rad = kPi / 180.0f;
  static constexpr float ang = 180.0f / kPi;

  Vec2 center;
  float radius = 0;
  float angle = 0;

  Polar() = default;
  // The polar form of `point` about `center`: the angle from the x axis, counter-clockwise.
  Polar(Vec2 c, Vec2 point) : center(c), radius(Vec2::Distance(c, point)) {
    angle = std::atan2(point.y - c.y, point.x - c.x) * ang;
  }
  Polar(Vec2 c, float r, float a) : center(c), radius(r), angle(a) {}

  Vec2 ToVector2() const { return center + radius * Vec2(std::cos(angle * rad), std::sin(angle * rad)); }
  // The angle measured from the y axis, clockwise.
  Vec2 ToVector2Start() const { return center + radius * Vec2(std::sin(angle * rad), std::cos(angle * rad)); }
};
