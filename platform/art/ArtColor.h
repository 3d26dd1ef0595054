#pragma once

#include <cstdint>

#include "platform/art/ArtVec.h"

// Straight-alpha colour with float channels in 0..1.
struct ArtColor {
  float R = 0, G = 0, B = 0, A = 1;
};

constexpr ArtColor ArtHex(uint32_t rgb, float a = 1.0f) {
  return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
}
inline ArtColor Mix(ArtColor a, ArtColor b, float t) {
  return {ArtMixf(a.R, b.R, t), ArtMixf(a.G, b.G, t), ArtMixf(a.B, b.B, t), ArtMixf(a.A, b.A, t)};
}
inline ArtColor WithAlpha(ArtColor c, float a) { return {c.R, c.G, c.B, a}; }
// Toward white, keeping alpha.
inline ArtColor Lighter(ArtColor c, float t) { return Mix(c, {1, 1, 1, c.A}, t); }
// Darker shades shift slightly toward a warm purple so shadows stay friendly rather than muddy.
inline ArtColor Darker(ArtColor c, float t) {
  return {c.R * (1 - t) + 0.12f * t * (1 - t), c.G * (1 - t), c.B * (1 - t) + 0.18f * t * (1 - t), c.A};
}
inline ArtColor Scaled(ArtColor c, float k) { return {c.R * k, c.G * k, c.B * k, c.A}; }
