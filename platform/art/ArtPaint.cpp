/*
 * Builds gradients as functions from position to colour. Linear projects the position onto an axis
 * and Radial divides distance by radius; both clamp the result to 0..1, so the end colours
 * continue beyond the gradient.
 */
#include "platform/art/ArtPaint.h"

#include <memory>

ArtColor SampleStops(const ArtStops& stops, float t) {
  // Needs at least one stop, and the scan below relies on ascending order.
  if (t <= stops.front().first) return stops.front().second;
  for (size_t i = 1; i < stops.size(); ++i) {
    if (t <= stops[i].first) {
      const float span = stops[i].first - stops[i - 1].first;
      return Mix(stops[i - 1].second, stops[i].second, span > 0 ? (t - stops[i - 1].first) / span : 1.0f);
    }
  }
  return stops.back().second;
}

ArtPaint Linear(ArtVec p0, ArtColor c0, ArtVec p1, ArtColor c1) {
  const ArtVec d = p1 - p0;
  // For an axis from (0, 0) to (0, 10), y = 4 gives 40 / 100 = 0.4. The floor avoids dividing by
  // zero when both points coincide.
  const float inv = 1.0f / std::max(Dot(d, d), 1e-6f);
  return ArtPaint(std::function<ArtColor(ArtVec)>(
      [=](ArtVec p) { return Mix(c0, c1, ArtClamp01(Dot(p - p0, d) * inv)); }));
}

ArtPaint Linear(ArtVec p0, ArtVec p1, ArtStops stops) {
  const ArtVec d = p1 - p0;
  const float inv = 1.0f / std::max(Dot(d, d), 1e-6f);
  // Copies of the paint share one immutable list instead of duplicating it.
  auto s = std::make_shared<const ArtStops>(std::move(stops));
  return ArtPaint(std::function<ArtColor(ArtVec)>(
      [=](ArtVec p) { return SampleStops(*s, ArtClamp01(Dot(p - p0, d) * inv)); }));
}

ArtPaint Vertical(float y0, ArtColor top, float y1, ArtColor bottom) {
  return Linear({0, y0}, top, {0, y1}, bottom);
}

ArtPaint Radial(ArtVec c, float r, ArtColor inner, ArtColor outer) {
  return ArtPaint(std::function<ArtColor(ArtVec)>(
      [=](ArtVec p) { return Mix(inner, outer, ArtClamp01(Length(p - c) / r)); }));
}

ArtPaint Radial(ArtVec c, float r, ArtStops stops) {
  auto s = std::make_shared<const ArtStops>(std::move(stops));
  return ArtPaint(std::function<ArtColor(ArtVec)>(
      [=](ArtVec p) { return SampleStops(*s, ArtClamp01(Length(p - c) / r)); }));
}
