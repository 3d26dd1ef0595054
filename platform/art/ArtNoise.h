#pragma once

#include <cstdint>

// Deterministic hashing, random numbers and tileable noise. Everything is integer-seeded
// so the generated art is byte-identical on every run.
uint32_t ArtHash(uint32_t x);
uint32_t ArtHash(int x, int y, uint32_t seed);
float ArtHash01(int x, int y, uint32_t seed);

class ArtRandom {
 public:
  explicit ArtRandom(uint32_t seed) : m_state(ArtHash(seed ^ 0x9e3779b9u)) {}
  uint32_t Next();
  float Float();  // [0, 1)
  float Range(float lo, float hi) { return lo + (hi - lo) * Float(); }
  int Int(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }

 private:
  uint32_t m_state;
};

// Smooth value noise in 0..1. Lattice coordinates wrap at `period` (> 0), so a texture that
// maps its width onto a whole number of periods tiles seamlessly.
float ArtValueNoise(float x, float y, int period, uint32_t seed);
// Octaves of ValueNoise, each doubling frequency and period; result roughly 0..1.
float ArtFbm(float x, float y, int period, int octaves, uint32_t seed);

// Distances to the nearest and second-nearest feature points of a wrapped cell grid.
struct ArtCells {
  float F1, F2;
  int CellX, CellY;  // cell (wrapped) that owns the nearest point
  float ToNearX, ToNearY;  // from the sample to the nearest point
};
ArtCells ArtWorley(float x, float y, int period, uint32_t seed);
