#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/art/ArtColor.h"

// What fills a shape: a flat colour or a colour per pixel position.
struct ArtPaint {
  ArtPaint(ArtColor c) : Solid(c) {}  // NOLINT: a colour is the common case
  ArtPaint(std::function<ArtColor(ArtVec)> fn) : Fn(std::move(fn)) {}  // NOLINT
  ArtColor At(ArtVec p) const { return Fn ? Fn(p) : Solid; }
  ArtColor Solid;
  std::function<ArtColor(ArtVec)> Fn;
};

// Colour stops at positions 0..1, sorted.
using ArtStops = std::vector<std::pair<float, ArtColor>>;
ArtColor SampleStops(const ArtStops& stops, float t);

ArtPaint Linear(ArtVec p0, ArtColor c0, ArtVec p1, ArtColor c1);
ArtPaint Linear(ArtVec p0, ArtVec p1, ArtStops stops);
// Top-to-bottom gradient, the usual "lit from above" body shading.
ArtPaint Vertical(float y0, ArtColor top, float y1, ArtColor bottom);
ArtPaint Radial(ArtVec c, float r, ArtColor inner, ArtColor outer);
ArtPaint Radial(ArtVec c, float r, ArtStops stops);
