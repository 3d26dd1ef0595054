/*
 * Works in stages: clean the outline, turn it counter-clockwise, return it whole if it is already
 * convex and small enough, otherwise clip ears into triangles and merge them greedily. Until the
 * last step pieces hold indices into the cleaned points, so a shared edge is found by comparing
 * integers. The turn tests rely on the counter-clockwise order. Nothing is kept between calls.
 */
#include "platform/physics/internal/ConvexDecomposition.h"

#include <cmath>

namespace {

// Positive for a left turn at b: (0,0), (1,0), (1,1) gives 1.
float Cross3(Vec2 a, Vec2 b, Vec2 c) { return Vec2::Cross(b - a, c - b); }

// Strictly inside or on the edges of the counter-clockwise triangle abc.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return Vec2::Cross(b - a, p - a) >= 0 && Vec2::Cross(c - b, p - b) >= 0 && Vec2::Cross(a - c, p - c) >= 0;
}

// Looks only at the turn of each corner, so points must run counter-clockwise; turns down to -eps
// pass, which lets straight corners through.
bool IsConvex(const std::vector<Vec2>& pts, float eps) {
  size_t n = pts.size();
  for (size_t i = 0; i < n; i++)
    if (Cross3(pts[i], pts[(i + 1) % n], pts[(i + 2) % n]) < -eps) return false;
  return true;
}

std::vector<Vec2> Clean(const std::vector<Vec2>& in, float weld) {
  std::vector<Vec2> pts;
  for (Vec2 p : in)
    if (pts.empty() || Vec2::Distance(p, pts.back()) > weld) pts.push_back(p);
  while (pts.size() > 1 && Vec2::Distance(pts.front(), pts.back()) <= weld) pts.pop_back();
  // Collinear points add nothing and break the convexity tests.
  bool removed = true;
  // Removing a point changes its neighbours' corners, so passes repeat until one removes nothing.
  while (removed && pts.size() >= 3) {
    removed = false;
    for (size_t i = 0; i < pts.size() && pts.size() >= 3; i++) {
      size_t n = pts.size();
      Vec2 a = pts[(i + n - 1) % n], b = pts[i], c = pts[(i + 1) % n];
      float len = Vec2::Distance(a, c);
      // The cross product is the distance a-c times b's height over it, so b goes when that height
      // is at most a millionth of the distance; the floor covers a and c nearly coinciding.
      if (std::fabs(Vec2::Cross(b - a, c - a)) <= 1e-6f * std::max(len * len, 1e-6f)) {
        pts.erase(pts.begin() + long(i));
        removed = true;
      }
    }
  }
  return pts;
}

}  // namespace

float ConvexDecomposition::SignedArea(const std::vector<Vec2>& pts) {
  float a = 0;
  for (size_t i = 0, n = pts.size(); i < n; i++) a += Vec2::Cross(pts[i], pts[(i + 1) % n]);
  return a * 0.5f;
}

std::vector<std::vector<Vec2>> ConvexDecomposition::Split(const std::vector<Vec2>& outline, int maxVertices,
                                                         float weld) {
  std::vector<Vec2> pts = Clean(outline, weld);
  const float minArea = weld * weld;
  if (pts.size() < 3 || std::fabs(SignedArea(pts)) <= minArea) return {};
  if (SignedArea(pts) < 0) std::reverse(pts.begin(), pts.end());
  const float eps = 1e-6f;
  if (int(pts.size()) <= maxVertices && IsConvex(pts, eps)) return {pts};

  // Ear clipping into triangles of indices.
  std::vector<std::vector<int>> pieces;
  std::vector<int> ring(pts.size());
  for (size_t i = 0; i < ring.size(); i++) ring[i] = int(i);
  while (ring.size() > 3) {
    size_t n = ring.size();
    size_t ear = n;
    for (size_t i = 0; i < n && ear == n; i++) {
      Vec2 a = pts[size_t(ring[(i + n - 1) % n])], b = pts[size_t(ring[i])], c = pts[size_t(ring[(i + 1) % n])];
      // A reflex or flat corner cannot be an ear.
      if (Cross3(a, b, c) <= eps) continue;
      bool empty = true;
      for (size_t k = 0; k < n && empty; k++) {
        if (k == i || k == (i + 1) % n || k == (i + n - 1) % n) continue;
        Vec2 p = pts[size_t(ring[k])];
        // Where the outline touches itself, a point can share a corner's position; InTriangle
        // counts edges as inside, so it would block the ear.
        if (p == a || p == b || p == c) continue;
        if (InTriangle(p, a, b, c)) empty = false;
      }
      if (empty) ear = i;
    }
    // A self-intersecting outline has no clean ear left; take the most convex corner and go on.
    if (ear == n) {
      float best = -1e30f;
      for (size_t i = 0; i < n; i++) {
        float t = Cross3(pts[size_t(ring[(i + n - 1) % n])], pts[size_t(ring[i])], pts[size_t(ring[(i + 1) % n])]);
        if (t > best) { best = t; ear = i; }
      }
    }
    // Each round removes one corner, so n points end as n - 2 triangles.
    pieces.push_back({ring[(ear + n - 1) % n], ring[ear], ring[(ear + 1) % n]});
    ring.erase(ring.begin() + long(ear));
  }
  pieces.push_back(ring);

  // Merge pieces across shared edges while the union stays convex and small enough.
  auto points = [&](const std::vector<int>& idx) {
    std::vector<Vec2> out;
    for (int i : idx) out.push_back(pts[size_t(i)]);
    return out;
  };
  bool merged = true;
  while (merged) {
    merged = false;
    for (size_t i = 0; i < pieces.size() && !merged; i++) {
      for (size_t j = i + 1; j < pieces.size() && !merged; j++) {
        auto& P = pieces[i];
        auto& Q = pieces[j];
        // The two ends of the shared edge are counted twice: two triangles make 3 + 3 - 2 = 4
        // vertices.
        if (int(P.size() + Q.size()) - 2 > maxVertices) continue;
        for (size_t a = 0; a < P.size() && !merged; a++) {
          int u = P[a], v = P[(a + 1) % P.size()];
          for (size_t b = 0; b < Q.size(); b++) {
            // Both pieces run counter-clockwise, so they pass their shared edge in opposite
            // directions.
            if (Q[b] != v || Q[(b + 1) % Q.size()] != u) continue;
            // P walked from v round to u, then Q from u round to v, without repeating the ends.
            std::vector<int> m;
            // For P = {0,1,2} and Q = {0,2,3} the shared edge has u = 2 and v = 0: P gives 0,1,2,
            // Q adds 3.
            for (size_t k = 0; k < P.size(); k++) m.push_back(P[(a + 1 + k) % P.size()]);
            for (size_t k = 2; k < Q.size(); k++) m.push_back(Q[(b + k) % Q.size()]);
            if (!IsConvex(points(m), eps)) break;
            P = std::move(m);
            pieces.erase(pieces.begin() + long(j));
            // The erase shifts the later pieces and ends the use of Q, so all loops stop and the
            // search starts over.
            merged = true;
            break;
          }
        }
      }
    }
  }

  std::vector<std::vector<Vec2>> out;
  for (auto& piece : pieces) {
    // Merging can leave collinear points in a piece, hence the second cleaning.
    std::vector<Vec2> p = Clean(points(piece), weld);
    if (p.size() >= 3 && SignedArea(p) > minArea) out.push_back(std::move(p));
  }
  return out;
}
