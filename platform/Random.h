// The engine's shared random generator (the game keeps its own). A fixed algorithm, so a seed gives the
// same sequence on every machine and standard library. Used from the main thread.
#pragma once
#include <cstdint>
#include <optional>

#include "platform/Math.h"

class Random {
 public:
  // Ignored while a seed override is set, so --seed also pins code that reseeds itself.
  static void InitState(int seed);
  // --seed N: every clock-seeded generator uses N instead; reseeds this one with N now.
  static void SetSeedOverride(std::optional<int> seed);
  static std::optional<int> SeedOverride();
  // The override when set, else a seed taken from the wall clock.
  static int ClockSeed();

  // Uniform in [0, 1]; both ends can come out.
  static float Value();
  // Uniform in [min, max); min when max <= min.
  static int Range(int minInclusive, int maxExclusive);
  // Uniform in [min, max]; both ends can come out.
  static float Range(float minInclusive, float maxInclusive);
  // Uniform in the unit ball.
  static Vec3 InsideUnitSphere();

  // The raw 32-bit output (xoshiro128**).
  static uint32_t NextUInt();
};
