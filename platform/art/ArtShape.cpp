/*
 * Describes 2D shapes as signed distance functions, negative inside and positive outside, each
 * paired with a bounding box. Primitives compute a distance directly, while combinators capture
 * copies of their operands' functions and wrap them, so a composite does not need its operands to
 * stay alive. The Bounded flag is cleared by Ellipse and carried through combinations, which tells
 * ArtCanvas whether it may skip runs of pixels.
 */
#include "platform/art/ArtShape.h"

#include <cmath>
#include <memory>

ArtShape Circle(ArtVec c, float r) {
  return {[=](ArtVec p) { return Length(p - c) - r; }, ArtRect::Around(c, r, r)};
}

ArtShape Ellipse(ArtVec c, float rx, float ry) {
  // Nearly equal radii use the exact circle distance, which also keeps pixel skipping available.
  if (std::fabs(rx - ry) < 1e-3f) return Circle(c, rx);
  return {[=](ArtVec p) {
            // First-order distance estimate (f / |grad f|): accurate near the edge, which is all AA needs.
            const ArtVec q = p - c;
            const float k0 = Length({q.X / rx, q.Y / ry});
            const float k1 = Length({q.X / (rx * rx), q.Y / (ry * ry)});
            // At the centre the quotient would be 0 / 0; the smaller radius is the true depth
            // there.
            if (k1 < 1e-6f) return -std::min(rx, ry);
            // With rx = 4, ry = 2 and a point 6 to the right, k0 = 1.5 and k1 = 0.375, giving 2.
            // Elsewhere the value is an estimate that can change faster than distance does, so the
            // shape is marked as not bounded.
            return k0 * (k0 - 1.0f) / k1;
          },
          ArtRect::Around(c, rx, ry), false};
}

ArtShape Box(ArtVec c, ArtVec half, float radius) {
  // Corners cannot be rounder than the shorter half side: half sizes 10 and 4 reduce a radius of 6
  // to 4.
  radius = std::min({radius, half.X, half.Y});
  return {[=](ArtVec p) {
            // Symmetry folds the point into one quadrant. The distance is measured to a box shrunk
            // by radius, and subtracting radius at the end grows it back with round corners.
            const float qx = std::fabs(p.X - c.X) - half.X + radius;
            const float qy = std::fabs(p.Y - c.Y) - half.Y + radius;
            const float outside = Length({std::max(qx, 0.0f), std::max(qy, 0.0f)});
            return outside + std::min(std::max(qx, qy), 0.0f) - radius;
          },
          ArtRect::Around(c, half.X, half.Y)};
}

ArtShape BoxAt(float x, float y, float w, float h, float radius) {
  return Box({x + w * 0.5f, y + h * 0.5f}, {w * 0.5f, h * 0.5f}, radius);
}

ArtShape Capsule(ArtVec a, ArtVec b, float r) {
  const ArtVec ab = b - a;
  // The floor lets coincident end points work: t becomes 0 and the result is a circle.
  const float len2 = std::max(Dot(ab, ab), 1e-6f);
  ArtRect bounds{std::min(a.X, b.X) - r, std::min(a.Y, b.Y) - r, std::max(a.X, b.X) + r, std::max(a.Y, b.Y) + r};
  return {[=](ArtVec p) {
            // Clamping the projection to the segment is what produces the round ends.
            const float t = ArtClamp01(Dot(p - a, ab) / len2);
            return Length(p - (a + ab * t)) - r;
          },
          bounds};
}

ArtShape Polygon(std::vector<ArtVec> points, float radius) {
  ArtRect bounds{1e9f, 1e9f, -1e9f, -1e9f};
  for (ArtVec v : points) bounds = bounds.United({v.X, v.Y, v.X, v.Y});
  // Copying a std::function copies its captures, so sharing the points keeps copied shapes cheap.
  auto pts = std::make_shared<const std::vector<ArtVec>>(std::move(points));
  return {[pts, radius](ArtVec p) {
            const auto& v = *pts;
            const size_t n = v.size();
            // Reads the first vertex unconditionally, so at least one point is required. d stays
            // squared until the return to save a root per edge.
            float d = Dot(p - v[0], p - v[0]);
            float s = 1.0f;
            for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
              const ArtVec e = v[j] - v[i], w = p - v[i];
              const ArtVec b = w - e * ArtClamp01(Dot(w, e) / std::max(Dot(e, e), 1e-9f));
              d = std::min(d, Dot(b, b));
              // Winding test by crossing count.
              const bool c1 = p.Y >= v[i].Y, c2 = p.Y < v[j].Y, c3 = e.X * w.Y > e.Y * w.X;
              // Each counted crossing flips the sign, so an odd number leaves s at -1, meaning
              // inside. Pairing >= with < makes a vertex shared by two edges count consistently.
              if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
            }
            return s * std::sqrt(d) - radius;
          },
          bounds.Expanded(radius)};
}

ArtShape Star(ArtVec c, float outer, float inner, int points, float rotation) {
  std::vector<ArtVec> v;
  for (int i = 0; i < points * 2; ++i) {
    // Starts at minus 90 degrees, which is straight up with y pointing down. Five points make ten
    // vertices 36 degrees apart, alternating between outer and inner.
    const float a = rotation - ArtPi * 0.5f + i * ArtPi / points;
    const float r = (i % 2 == 0) ? outer : inner;
    v.push_back({c.X + std::cos(a) * r, c.Y + std::sin(a) * r});
  }
  return Polygon(std::move(v));
}

ArtShape Ring(ArtVec c, float r, float halfThickness) {
  return {[=](ArtVec p) { return std::fabs(Length(p - c) - r) - halfThickness; },
          ArtRect::Around(c, r + halfThickness, r + halfThickness)};
}

ArtShape Arc(ArtVec c, float r, float halfThickness, float a0, float a1) {
  const ArtVec e0 = c + ArtVec{std::cos(a0), std::sin(a0)} * r;
  const ArtVec e1 = c + ArtVec{std::cos(a1), std::sin(a1)} * r;
  // Expects a0 <= a1, since half is compared with an absolute angle below.
  const float mid = (a0 + a1) * 0.5f, half = (a1 - a0) * 0.5f;
  return {[=](ArtVec p) {
            const ArtVec q = p - c;
            float delta = std::atan2(q.Y, q.X) - mid;
            // Wraps the difference into -pi..pi so arcs may cross the atan2 seam: an angle of -3
            // against a middle of 3 gives -6, which becomes about 0.28.
            delta = std::remainder(delta, 2.0f * ArtPi);
            if (std::fabs(delta) <= half) return std::fabs(Length(q) - r) - halfThickness;
            // Outside the angular span the nearest end point decides, which rounds the caps.
            return std::min(Length(p - e0), Length(p - e1)) - halfThickness;
          },
          ArtRect::Around(c, r + halfThickness, r + halfThickness)};
}

ArtShape Union(const ArtShape& a, const ArtShape& b) {
  return {[da = a.Dist, db = b.Dist](ArtVec p) { return std::min(da(p), db(p)); }, a.Bounds.United(b.Bounds),
          a.Bounded && b.Bounded};
}

ArtShape Union(const std::vector<ArtShape>& shapes) {
  // The list must not be empty, because its first entry seeds the bounds.
  ArtRect bounds = shapes.front().Bounds;
  bool bounded = true;
  for (const auto& s : shapes) {
    bounds = bounds.United(s.Bounds);
    bounded = bounded && s.Bounded;
  }
  auto list = std::make_shared<const std::vector<ArtShape>>(shapes);
  return {[list](ArtVec p) {
            float d = 1e9f;
            for (const auto& s : *list) d = std::min(d, s.Dist(p));
            return d;
          },
          bounds, bounded};
}

ArtShape SmoothUnion(const ArtShape& a, const ArtShape& b, float k) {
  return {[da = a.Dist, db = b.Dist, k](ArtVec p) {
            const float x = da(p), y = db(p);
            // At equal distances h is 0.5 and the result dips by k / 4, filling the join; k = 8
            // adds 2 pixels there. That largest dip is also why the bounds grow by k * 0.25.
            const float h = ArtClamp01(0.5f + 0.5f * (y - x) / k);
            return ArtMixf(y, x, h) - k * h * (1.0f - h);
          },
          a.Bounds.United(b.Bounds).Expanded(k * 0.25f), a.Bounded && b.Bounded};
}

ArtShape Subtract(const ArtShape& a, const ArtShape& cut) {
  // Negating the cut's distance swaps its inside and outside. Removing area cannot enlarge the
  // shape, so the bounds of a still hold.
  return {[da = a.Dist, dc = cut.Dist](ArtVec p) { return std::max(da(p), -dc(p)); }, a.Bounds,
          a.Bounded && cut.Bounded};
}

ArtShape Intersect(const ArtShape& a, const ArtShape& b) {
  const ArtRect r{std::max(a.Bounds.X0, b.Bounds.X0), std::max(a.Bounds.Y0, b.Bounds.Y0),
                  std::min(a.Bounds.X1, b.Bounds.X1), std::min(a.Bounds.Y1, b.Bounds.Y1)};
  return {[da = a.Dist, db = b.Dist](ArtVec p) { return std::max(da(p), db(p)); }, r, a.Bounded && b.Bounded};
}

ArtShape Translate(const ArtShape& s, ArtVec offset) {
  return {[d = s.Dist, offset](ArtVec p) { return d(p - offset); }, s.Bounds.Moved(offset), s.Bounded};
}

ArtShape Rotate(const ArtShape& s, ArtVec pivot, float radians) {
  // Bounds of the rotated box corners.
  const ArtRect& b = s.Bounds;
  ArtRect out{1e9f, 1e9f, -1e9f, -1e9f};
  for (ArtVec corner : {ArtVec{b.X0, b.Y0}, ArtVec{b.X1, b.Y0}, ArtVec{b.X0, b.Y1}, ArtVec{b.X1, b.Y1}}) {
    const ArtVec r = pivot + Rotated(corner - pivot, radians);
    out = out.United({r.X, r.Y, r.X, r.Y});
  }
  // The sample is turned the opposite way and measured against the unrotated shape. Rotation
  // preserves distance, so Bounded carries over.
  return {[d = s.Dist, pivot, radians](ArtVec p) { return d(pivot + Rotated(p - pivot, -radians)); }, out,
          s.Bounded};
}

ArtShape Scale(const ArtShape& s, ArtVec pivot, float k) {
  const ArtRect& b = s.Bounds;
  const ArtRect out{pivot.X + (b.X0 - pivot.X) * k, pivot.Y + (b.Y0 - pivot.Y) * k,
                    pivot.X + (b.X1 - pivot.X) * k, pivot.Y + (b.Y1 - pivot.Y) * k};
  // The sample is mapped back to the original size and the distance multiplied by k to restore
  // canvas units. For a circle of radius 5 at the pivot and k = 2, a point 12 away gives (6 - 5) *
  // 2 = 2, as radius 10 would. k must be positive.
  return {[d = s.Dist, pivot, k](ArtVec p) { return d(pivot + (p - pivot) / k) * k; }, out, s.Bounded};
}

ArtShape Expand(const ArtShape& s, float d) {
  // A negative d shrinks the shape; the bounds then stay as they are, which is larger than needed
  // but still encloses it.
  return {[f = s.Dist, d](ArtVec p) { return f(p) - d; }, s.Bounds.Expanded(std::max(d, 0.0f)), s.Bounded};
}

ArtShape Outline(const ArtShape& s, float halfThickness) {
  // The absolute value measures distance to the edge from either side, so the band straddles it
  // and reaches halfThickness outward.
  return {[f = s.Dist, halfThickness](ArtVec p) { return std::fabs(f(p)) - halfThickness; },
          s.Bounds.Expanded(halfThickness), s.Bounded};
}
