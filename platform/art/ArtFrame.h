#pragma once

#include "platform/art/ArtVec.h"

// Maps drawing coordinates of a design onto the canvas: origin plus uniform scale.
struct ArtFrame {
  ArtVec Origin;
  float S = 1.0f;
  ArtVec P(float x, float y) const { return {Origin.X + x * S, Origin.Y + y * S}; }
  float L(float v) const { return v * S; }
};
