/*
 * Scales draws from one generator, shared by its callers and seeded on first use, into ranges and
 * weighted picks. Seed also goes through that first use, so the clock cannot overwrite its value
 * later.
 */
#include "framework/RandomTools.h"

#include <optional>

#include "platform/Random.h"
#include "platform/Time.h"

namespace {
// splitmix64: a fixed algorithm, so a seed gives the same picks everywhere.
struct Generator {
  uint64_t state = 0;
  bool seeded = false;
  uint32_t Next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return uint32_t((z ^ (z >> 31)) >> 32);
  }
};
Generator& Rand() {
  static Generator g;
  if (!g.seeded) {
    std::optional<int> over = Random::SeedOverride();
    g.state = uint64_t(int64_t(over ? *over : int(Time::NowUnixMs() % 1000)));
    g.seeded = true;
  }
  return g;
}
}  // namespace

void RandomTools::Seed(int seed) {
  Generator& g = Rand();
  g.state = uint64_t(int64_t(seed));
}

uint32_t RandomTools::NextUInt() { return Rand().Next(); }

int RandomTools::Next(int maxExclusive) { return Next(0, maxExclusive); }

int RandomTools::Next(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  uint64_t span = uint64_t(int64_t(maxExclusive) - int64_t(minInclusive));
  // Takes the high part of a 64-bit product, so the result stays below span: a span of 6 and a
  // draw of 0x80000000 give 3.
  return int(int64_t(minInclusive) + int64_t((uint64_t(NextUInt()) * span) >> 32));
}

int RandomTools::WeightedIndex(const std::vector<int>& weights, int r) {
  for (size_t i = 0; i < weights.size(); i++) {
    // With weights {2, 3}, r = 4 passes the 2, becomes 2 and stops at index 1.
    if (weights[i] >= r) return int(i);
    r -= weights[i];
  }
  return 0;
}
