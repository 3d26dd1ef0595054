/*
 * Turns a size and an offset into one four-cornered polygon fixture on a Box2D body. A new size
 * goes through ShapeChanged, so a collider in the simulation is rebuilt by way of CreateFixtures.
 */
#include "platform/physics/BoxCollider2D.h"

#include "platform/physics/internal/ColliderFields.h"
#include "platform/physics/internal/PhysicsBackend.h"

DOUSE_COMPONENT(BoxCollider2D) {
  DescribeColliderFields(t);
  t.Property<Vec2>(
      "size", [](const BoxCollider2D& c) { return c.Size(); }, [](BoxCollider2D& c, Vec2 v) { c.SetSize(v); },
      "Collider");
}

void BoxCollider2D::SetSize(Vec2 size) {
  if (m_size == size) return;
  m_size = size;
  ShapeChanged();
}

void BoxCollider2D::CreateFixtures(b2Body* body, const ShapeTransform& toBody) {
  // A negative size gives the same box as a positive one: -2 becomes a half extent of 1.
  Vec2 h{std::fabs(m_size.x) * 0.5f, std::fabs(m_size.y) * 0.5f};
  Vec2 c = Offset();
  b2Vec2 v[4];
  Vec2 corners[4] = {{c.x - h.x, c.y - h.y}, {c.x + h.x, c.y - h.y}, {c.x + h.x, c.y + h.y}, {c.x - h.x, c.y + h.y}};
  bool mirrored = toBody.Determinant() < 0;
  // A mirroring transform flips the winding, so the corners are then taken as 3, 2, 1, 0 and still
  // come out counter-clockwise.
  for (int i = 0; i < 4; i++) v[i] = PhysicsBackend::ToB2(toBody.Apply(corners[mirrored ? 3 - i : i]));
  // Box2D turns a degenerate box into a unit one; keep it out instead.
  if (b2Distance(v[0], v[1]) < 2 * b2_linearSlop || b2Distance(v[1], v[2]) < 2 * b2_linearSlop) return;
  b2PolygonShape shape;
  shape.Set(v, 4);
  AddFixture(body, shape);
}
