/*
 * Turns an outline of points into Box2D polygon fixtures, one for each convex piece, and has the
 * shape rebuilt when the points change.
 */
#include "platform/physics/PolygonCollider2D.h"

#include "platform/physics/internal/ColliderFields.h"
#include "platform/physics/internal/ConvexDecomposition.h"
#include "platform/physics/internal/PhysicsBackend.h"

DOUSE_COMPONENT(PolygonCollider2D) {
  DescribeColliderFields(t);
  t.Property<std::vector<Vec2>>(
      "points", [](const PolygonCollider2D& c) { return c.Points(); },
      [](PolygonCollider2D& c, std::vector<Vec2> v) { c.SetPoints(std::move(v)); }, "Collider");
}

void PolygonCollider2D::SetPoints(std::vector<Vec2> points) {
  m_points = std::move(points);
  ShapeChanged();
}

void PolygonCollider2D::CreateFixtures(b2Body* body, const ShapeTransform& toBody) {
  std::vector<Vec2> outline;
  outline.reserve(m_points.size());
  // The offset is added in local space, before the transform, so it scales and turns with the
  // object.
  for (Vec2 p : m_points) outline.push_back(toBody.Apply(p + Offset()));
  auto pieces = ConvexDecomposition::Split(outline, b2_maxPolygonVertices, 2 * b2_linearSlop);
  m_pieceCount = int(pieces.size());
  // Sized by the same vertex limit that is passed to Split.
  b2Vec2 v[b2_maxPolygonVertices];
  for (auto& piece : pieces) {
    for (size_t i = 0; i < piece.size(); i++) v[i] = PhysicsBackend::ToB2(piece[i]);
    b2PolygonShape shape;
    shape.Set(v, int(piece.size()));
    AddFixture(body, shape);
  }
}
