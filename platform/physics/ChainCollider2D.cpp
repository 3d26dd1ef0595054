/*
 * Builds one Box2D chain fixture from a list of points, as an open line or a closed loop.
 * CreateFixtures maps the points into the body's frame, drops those too close together, settles
 * the direction that decides the solid side, and hands the rest to Box2D.
 */
#include "platform/physics/ChainCollider2D.h"

#include "platform/physics/internal/ColliderFields.h"
#include "platform/physics/internal/ConvexDecomposition.h"
#include "platform/physics/internal/PhysicsBackend.h"

DOUSE_COMPONENT(ChainCollider2D) {
  DescribeColliderFields(t);
  t.Property<std::vector<Vec2>>(
      "points", [](const ChainCollider2D& c) { return c.Points(); },
      [](ChainCollider2D& c, std::vector<Vec2> v) { c.SetPoints(std::move(v)); }, "Collider");
  t.Property<bool>(
      "loop", [](const ChainCollider2D& c) { return c.Loop(); }, [](ChainCollider2D& c, bool v) { c.SetLoop(v); },
      "Collider");
}

void ChainCollider2D::SetPoints(std::vector<Vec2> points) {
  m_points = std::move(points);
  ShapeChanged();
}

void ChainCollider2D::SetLoop(bool loop) {
  if (m_loop == loop) return;
  m_loop = loop;
  ShapeChanged();
}

void ChainCollider2D::CreateFixtures(b2Body* body, const ShapeTransform& toBody) {
  // Box2D rejects chain vertices closer than its linear slop.
  std::vector<Vec2> pts;
  for (Vec2 p : m_points) {
    Vec2 q = toBody.Apply(p + Offset());
    // Measured after scaling and against the last point kept, so a run of tiny steps is skipped
    // until it adds up to more than twice the slop.
    if (pts.empty() || Vec2::Distance(q, pts.back()) > 2 * b2_linearSlop) pts.push_back(q);
  }
  if (m_loop) {
    while (pts.size() > 1 && Vec2::Distance(pts.front(), pts.back()) <= 2 * b2_linearSlop) pts.pop_back();
    if (pts.size() < 3) return;
    // Solid inside: Box2D's one-sided normal points right of the direction, outward on a
    // counter-clockwise loop.
    if (ConvexDecomposition::SignedArea(pts) < 0) std::reverse(pts.begin(), pts.end());
  } else {
    if (pts.size() < 2) return;
    // A mirroring scale would turn the solid side over.
    if (toBody.Determinant() < 0) std::reverse(pts.begin(), pts.end());
  }
  std::vector<b2Vec2> v;
  for (Vec2 p : pts) v.push_back(PhysicsBackend::ToB2(p));
  b2ChainShape chain;
  if (m_loop) {
    chain.CreateLoop(v.data(), int(v.size()));
  } else {
    // The ghost vertices carry the end segments straight on: points (0,0) and (1,0) give prev
    // (-1,0) and next (2,0). The size check above guarantees the two points this reads.
    b2Vec2 prev = v[0] + (v[0] - v[1]);
    b2Vec2 next = v.back() + (v.back() - v[v.size() - 2]);
    chain.CreateChain(v.data(), int(v.size()), prev, next);
  }
  AddFixture(body, chain);
}
