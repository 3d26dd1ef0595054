/*
 * Derives repeatable random values, smooth noise and cell distances from integer hashes. The noise
 * functions wrap lattice coordinates before hashing them, which makes the pattern repeat every
 * period. Only ArtRandom carries state between calls.
 */
#include "platform/art/ArtNoise.h"

#include <cmath>

// Each step is reversible in 32 bits, so distinct inputs give distinct outputs; zero maps to zero.
uint32_t ArtHash(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352du;
  x ^= x >> 15;
  x *= 0x846ca68bu;
  x ^= x >> 16;
  return x;
}

uint32_t ArtHash(int x, int y, uint32_t seed) {
  return ArtHash(static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(y) * 0xd8163841u ^
                 ArtHash(seed));
}

// The top 24 bits fit a float exactly, so the result never rounds up to 1.
float ArtHash01(int x, int y, uint32_t seed) { return (ArtHash(x, y, seed) >> 8) * (1.0f / 16777216.0f); }

uint32_t ArtRandom::Next() {
  m_state = m_state * 747796405u + 2891336453u;
  const uint32_t word = ((m_state >> ((m_state >> 28u) + 4u)) ^ m_state) * 277803737u;
  return (word >> 22u) ^ word;
}

float ArtRandom::Float() { return (Next() >> 8) * (1.0f / 16777216.0f); }

static int Wrap(int v, int period) {
  const int m = v % period;
  // The remainder takes the sign of v: Wrap(-1, 4) first gets -1 and then returns 3.
  return m < 0 ? m + period : m;
}

float ArtValueNoise(float x, float y, int period, uint32_t seed) {
  const float fx = std::floor(x), fy = std::floor(y);
  const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  float tx = x - fx, ty = y - fy;
  // Smoothed weights have zero slope at lattice points, which hides creases along the grid.
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  const int x0 = Wrap(ix, period), x1 = Wrap(ix + 1, period);
  const int y0 = Wrap(iy, period), y1 = Wrap(iy + 1, period);
  const float a = ArtHash01(x0, y0, seed), b = ArtHash01(x1, y0, seed);
  const float c = ArtHash01(x0, y1, seed), d = ArtHash01(x1, y1, seed);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float ArtFbm(float x, float y, int period, int octaves, uint32_t seed) {
  float sum = 0, amp = 0.5f, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += ArtValueNoise(x, y, period, seed + i * 7919u) * amp;
    norm += amp;
    x *= 2;
    y *= 2;
    // The period doubles along with the coordinates, so every octave repeats over the same span of
    // the input.
    period *= 2;
    amp *= 0.5f;
  }
  return sum / norm;
}

ArtCells ArtWorley(float x, float y, int period, uint32_t seed) {
  const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  ArtCells out{1e9f, 1e9f, 0, 0, 0, 0};
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const int cx = ix + dx, cy = iy + dy;
      const int wx = Wrap(cx, period), wy = Wrap(cy, period);
      // The hash uses the wrapped cell but the position uses the unwrapped one, so points continue
      // correctly across the seam.
      const float px = cx + ArtHash01(wx, wy, seed), py = cy + ArtHash01(wx, wy, seed + 1);
      const float d = (px - x) * (px - x) + (py - y) * (py - y);  // squared until the end
      if (d < out.F1) {
        out.F2 = out.F1;
        out.F1 = d;
        out.CellX = wx;
        out.CellY = wy;
        out.ToNearX = px - x;
        out.ToNearY = py - y;
      } else if (d < out.F2) {
        out.F2 = d;
      }
    }
  }
  out.F1 = std::sqrt(out.F1);
  out.F2 = std::sqrt(out.F2);
  return out;
}
