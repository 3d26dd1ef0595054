/*
 * Keeps a radius and builds one circle fixture from it, centred on the transformed offset.
 */
#include "platform/physics/CircleCollider2D.h"

#include "platform/physics/internal/ColliderFields.h"
#include "platform/physics/internal/PhysicsBackend.h"

DOUSE_COMPONENT(CircleCollider2D) {
  DescribeColliderFields(t);
  t.Property<float>(
      "radius", [](const CircleCollider2D& c) { return c.Radius(); },
      [](CircleCollider2D& c, float v) { c.SetRadius(v); }, "Collider");
}

void CircleCollider2D::SetRadius(float radius) {
  if (m_radius == radius) return;
  m_radius = radius;
  ShapeChanged();
}

void CircleCollider2D::CreateFixtures(b2Body* body, const ShapeTransform& toBody) {
  // The sign of the radius is ignored: -0.5 under a radius scale of 2 gives 1.
  float r = std::fabs(m_radius) * toBody.RadiusScale();
  // A circle below the linear slop gets no fixture.
  if (r < b2_linearSlop) return;
  b2CircleShape circle;
  circle.m_p = PhysicsBackend::ToB2(toBody.Apply(Offset()));
  circle.m_radius = r;
  AddFixture(body, circle);
}
