/*
 * Evaluates easing curves and converts between curve names and enum values. Evaluate settles
 * progress at or beyond the ends first, then picks a formula. Parse and Name share one table, so a
 * new curve needs a row there as well as a case in Evaluate.
 */
#include "platform/anim/Easing.h"

#include <cctype>
#include <cmath>

#include "platform/Math.h"

namespace {
constexpr float kBack = 1.70158f;

// Four parabolas that meet at height 1. The later branches shift t to the middle of their arc and
// add its lowest height: t = 0.5 becomes about -0.045, giving 0.0156 + 0.75 = 0.766.
float OutBounce(float t) {
  const float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
  if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

struct Named {
  Ease ease;
  const char* name;
};
constexpr Named kNames[] = {
    {Ease::Linear, "Linear"},       {Ease::InQuad, "InQuad"},         {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"}, {Ease::InCubic, "InCubic"},       {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"}, {Ease::InSine, "InSine"},       {Ease::OutSine, "OutSine"},
    {Ease::InOutSine, "InOutSine"}, {Ease::InBack, "InBack"},         {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"}, {Ease::OutBounce, "OutBounce"},   {Ease::OutElastic, "OutElastic"},
};

std::string Fold(const std::string& s) {
  std::string out;
  // The cast matters because tolower is undefined for negative char values other than EOF.
  for (char c : s)
    if (c != '_' && c != '-' && c != ' ') out += char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}
}  // namespace

float Easing::Evaluate(Ease ease, float t) {
  // The ends are exact whatever the curve, so a finished tween lands on its target value.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: { float u = 1 - t; return 1 - u * u * u; }
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - 4 * (1 - t) * (1 - t) * (1 - t);
    case Ease::InSine: return 1 - std::cos(t * kPi * 0.5f);
    case Ease::OutSine: return std::sin(t * kPi * 0.5f);
    case Ease::InOutSine: return 0.5f * (1 - std::cos(kPi * t));
    case Ease::InBack: return t * t * ((kBack + 1) * t - kBack);
    case Ease::OutBack: { float u = t - 1; return 1 + u * u * ((kBack + 1) * u + kBack); }
    // Both halves give 0.5 at t = 0.5, so the curve has no jump there.
    case Ease::InOutBack: {
      const float s = kBack * 1.525f;
      if (t < 0.5f) { float u = 2 * t; return 0.5f * u * u * ((s + 1) * u - s); }
      float u = 2 * t - 2;
      return 0.5f * (u * u * ((s + 1) * u + s) + 2);
    }
    case Ease::OutBounce: return OutBounce(t);
    // At t = 1 this formula gives about 1.0005, so the exact end comes from the early return
    // above.
    case Ease::OutElastic:
      return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
  }
  return t;
}

// Leaves `out` untouched when no name matches.
bool Easing::Parse(const std::string& name, Ease& out) {
  std::string folded = Fold(name);
  for (auto& n : kNames)
    if (Fold(n.name) == folded) {
      out = n.ease;
      return true;
    }
  return false;
}

const char* Easing::Name(Ease ease) {
  for (auto& n : kNames)
    if (n.ease == ease) return n.name;
  return "Linear";
}
