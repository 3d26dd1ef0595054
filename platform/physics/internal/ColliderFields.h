// The fields every collider type registers, for templates and copies.
#pragma once
#include "platform/TypeRegistry.h"
#include "platform/physics/Collider.h"

// Registers five properties on a collider type's builder, each through a getter and setter pair,
// so a written value passes through the collider's own setter instead of landing in the field
// directly. C must offer these accessors itself or inherit them, as the lambdas are compiled
// against it.
template <class C>
void DescribeColliderFields(TypeBuilder<C>& t) {
  t.template Property<bool>(
      "isTrigger", [](const C& c) { return c.IsTrigger(); }, [](C& c, bool v) { c.SetTrigger(v); }, "Collider");
  t.template Property<float>(
      "friction", [](const C& c) { return c.Friction(); }, [](C& c, float v) { c.SetFriction(v); }, "Collider");
  t.template Property<float>(
      "restitution", [](const C& c) { return c.Restitution(); }, [](C& c, float v) { c.SetRestitution(v); },
      "Collider");
  t.template Property<float>(
      "density", [](const C& c) { return c.Density(); }, [](C& c, float v) { c.SetDensity(v); }, "Collider");
  t.template Property<Vec2>(
      "offset", [](const C& c) { return c.Offset(); }, [](C& c, Vec2 v) { c.SetOffset(v); }, "Collider");
}
