/*
 * Keeps one shared list of enabled markers and derives each one's tint from the game time since it
 * was enabled. The list holds plain pointers, so OnDisable must take the marker out.
 */
#include "platform/water/WaterSteam.h"

#include <algorithm>

#include "platform/Time.h"
#include "platform/TypeRegistry.h"

DOUSE_COMPONENT(WaterSteam) {
  t.Field("radius", &WaterSteam::Radius);
  t.Field("duration", &WaterSteam::Duration);
  t.Field("strength", &WaterSteam::Strength);
}

namespace {
std::vector<WaterSteam*>& List() {
  static std::vector<WaterSteam*> list;
  return list;
}
}  // namespace

const std::vector<WaterSteam*>& WaterSteam::Active() { return List(); }

float WaterSteam::StrengthNow() const {
  if (Duration <= 0) return 0;
  const float age = Time::GameTime() - m_since;
  // With the defaults, 0.35 seconds in gives 0.55 * 0.5 = 0.275.
  return Strength * std::clamp(1.0f - age / Duration, 0.0f, 1.0f);
}

void WaterSteam::OnEnable() {
  m_since = Time::GameTime();
  List().push_back(this);
}

void WaterSteam::OnDisable() { std::erase(List(), this); }
