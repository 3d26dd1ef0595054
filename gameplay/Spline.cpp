/*
 * Slides an object straight to the last node: Move sets the speed and starts it, FixedUpdate
 * advances it.
 */
#include "gameplay/Spline.h"

#include <algorithm>

#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/TypeRegistry.h"

DOUSE_COMPONENT(Spline) {
  t.Field("nodes", &Spline::nodes);
  t.Field("speed", &Spline::speed);
}

void Spline::Move(float time) {
  if (nodes.empty()) return;
  m_moving = true;
  Length = CalcLength();
  // A path of 6 units in 2 seconds gives speed 3; the floor prevents division by zero.
  speed = Length / std::max(0.0001f, time);
}

float Spline::CalcLength() const {
  float sum = 0;
  for (size_t i = 1; i < nodes.size(); i++) sum += Vec2::Distance(nodes[i - 1], nodes[i]);
  return sum;
}

void Spline::FixedUpdate() {
  if (!m_moving || nodes.empty()) return;
  Vec3 p = Object()->Position();
  Vec2 from{p.x, p.y};
  Vec2 e = nodes.back();
  Vec2 d = e - from;
  float dist = d.Length();
  float step = Time::FixedDeltaTime * speed;
  Vec2 q = dist <= step || dist == 0 ? e : from + d * (step / dist);
  // The arriving step still moves the object, so the slide normally ends one step later.
  if (Vec2::Distance(from, q) < 0.0001f) m_moving = false;
  Object()->SetPosition({q.x, q.y, p.z});
}
