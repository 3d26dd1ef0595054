/*
 * Builds a line of points as one edge fixture per pair of neighbours, so four points give up to
 * three fixtures and fewer than two points give none. New points take effect through ShapeChanged.
 */
#include "platform/physics/EdgeCollider2D.h"

#include "platform/physics/internal/ColliderFields.h"
#include "platform/physics/internal/PhysicsBackend.h"

DOUSE_COMPONENT(EdgeCollider2D) {
  DescribeColliderFields(t);
  t.Property<std::vector<Vec2>>(
      "points", [](const EdgeCollider2D& c) { return c.Points(); },
      [](EdgeCollider2D& c, std::vector<Vec2> v) { c.SetPoints(std::move(v)); }, "Collider");
}

void EdgeCollider2D::SetPoints(std::vector<Vec2> points) {
  m_points = std::move(points);
  ShapeChanged();
}

void EdgeCollider2D::CreateFixtures(b2Body* body, const ShapeTransform& toBody) {
  // Separate two-sided segments: a chain would collide from one side only.
  for (size_t i = 0; i + 1 < m_points.size(); i++) {
    b2Vec2 a = PhysicsBackend::ToB2(toBody.Apply(m_points[i] + Offset()));
    b2Vec2 b = PhysicsBackend::ToB2(toBody.Apply(m_points[i + 1] + Offset()));
    // Only the short segment is left out. The next one still starts at its own point, so the gap
    // is no wider than the slop.
    if (b2Distance(a, b) <= b2_linearSlop) continue;
    b2EdgeShape edge;
    edge.SetTwoSided(a, b);
    AddFixture(body, edge);
  }
}
