/*
 * Thins point lists in place and measures the area of loops. SimplifyPolyline has MarkKept flag
 * the points to keep by splitting each span at its farthest point until the rest lie within
 * tolerance, then packs the survivors together in their old order. A closed loop is treated as two
 * open spans, and its edge from the last point back to the first is implied.
 */
#include "platform/terrain/Polyline.h"

#include <cstdint>
#include <utility>

namespace {

// Measures to the segment, not the endless line: t is clamped, so a point past an end is measured
// to that end. When a and b coincide, t is 0 and the result is the distance to a.
float SegmentDistance2(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 e = b - a;
  const float len2 = e.LengthSquared();
  float t = len2 > 0 ? Vec2::Dot(p - a, e) / len2 : 0.0f;
  t = std::clamp(t, 0.0f, 1.0f);
  return (p - (a + e * t)).LengthSquared();
}

// Marks the points of [first, last] to keep; iterative so long outlines cannot blow the stack.
void MarkKept(const std::vector<Vec2>& pts, int first, int last, float tol2, std::vector<uint8_t>& keep) {
  std::vector<std::pair<int, int>> stack{{first, last}};
  while (!stack.empty()) {
    auto [a, b] = stack.back();
    stack.pop_back();
    float best = -1.0f;
    int index = -1;
    for (int i = a + 1; i < b; ++i) {
      const float d = SegmentDistance2(pts[i], pts[a], pts[b]);
      if (d > best) { best = d; index = i; }
    }
    if (index >= 0 && best > tol2) {
      keep[index] = 1;
      stack.push_back({a, index});
      stack.push_back({index, b});
    }
  }
}

}  // namespace

void SimplifyPolyline(std::vector<Vec2>& points, bool closed, float tolerance) {
  const int n = static_cast<int>(points.size());
  if (n < 3) return;
  const float tol2 = tolerance * tolerance;
  std::vector<uint8_t> keep(n, 0);
  if (!closed) {
    keep[0] = keep[n - 1] = 1;
    MarkKept(points, 0, n - 1, tol2, keep);
  } else {
    int far = 0;
    // Starting below zero makes far at least 1 even when all points coincide.
    float best = -1.0f;
    for (int i = 1; i < n; ++i) {
      const float d = (points[i] - points[0]).LengthSquared();
      if (d > best) { best = d; far = i; }
    }
    keep[0] = keep[far] = 1;
    MarkKept(points, 0, far, tol2, keep);
    // The second half runs from `far` back round to the first point.
    std::vector<Vec2> tail(points.begin() + far, points.end());
    tail.push_back(points[0]);
    std::vector<uint8_t> tailKeep(tail.size(), 0);
    MarkKept(tail, 0, static_cast<int>(tail.size()) - 1, tol2, tailKeep);
    // tail[i] is points[far + i]; both ends of tail are skipped because they are already kept.
    for (size_t i = 1; i + 1 < tail.size(); ++i) keep[far + i] = tailKeep[i];
  }
  // out never passes i, so no unread point is overwritten.
  int out = 0;
  for (int i = 0; i < n; ++i)
    if (keep[i]) points[out++] = points[i];
  points.resize(out);
}

float SignedArea(const std::vector<Vec2>& loop) {
  float a = 0.0f;
  for (size_t i = 0, n = loop.size(); i < n; ++i) a += Vec2::Cross(loop[i], loop[(i + 1) % n]);
  return 0.5f * a;
}
