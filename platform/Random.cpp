/*
 * Keeps one process-wide generator and derives floats, integers and points from its 32-bit output.
 * Seed spreads a single int over the four state words, and NextUInt seeds from the clock on first
 * use if nobody has done so. Each draw advances the shared state, so adding or removing one shifts
 * all later results.
 */
#include "platform/Random.h"

#include <algorithm>
#include <chrono>

namespace {

struct Generator {
  uint32_t s[4] = {0, 0, 0, 0};
  bool seeded = false;
  std::optional<int> override;
};

Generator& G() {
  static Generator g;
  return g;
}

uint64_t SplitMix64(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

void Seed(int seed) {
  Generator& g = G();
  // Going through uint32_t avoids sign extension: -1 becomes 0xFFFFFFFF.
  uint64_t x = static_cast<uint64_t>(static_cast<uint32_t>(seed));
  uint64_t a = SplitMix64(x), b = SplitMix64(x);
  g.s[0] = uint32_t(a);
  g.s[1] = uint32_t(a >> 32);
  g.s[2] = uint32_t(b);
  g.s[3] = uint32_t(b >> 32);
  // splitmix never yields four zero words from one seed in practice, but the all-zero state is a fixed point.
  if ((g.s[0] | g.s[1] | g.s[2] | g.s[3]) == 0) g.s[0] = 1;
  g.seeded = true;
}

// k must lie within 1 to 31, since shifting a 32-bit value by 32 is undefined.
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

}  // namespace

void Random::InitState(int seed) {
  if (G().override) return;
  Seed(seed);
}

void Random::SetSeedOverride(std::optional<int> seed) {
  G().override = seed;
  // Clearing the override leaves the state alone, and the current sequence simply continues.
  if (seed) Seed(*seed);
}

std::optional<int> Random::SeedOverride() { return G().override; }

int Random::ClockSeed() {
  if (G().override) return *G().override;
  uint64_t x = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) ^
               static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  return static_cast<int>(static_cast<uint32_t>(SplitMix64(x)));
}

uint32_t Random::NextUInt() {
  Generator& g = G();
  if (!g.seeded) Seed(ClockSeed());
  uint32_t* s = g.s;
  const uint32_t result = Rotl(s[1] * 5, 7) * 9;
  // Taken before s[1] is changed below; the order of these steps defines the sequence.
  const uint32_t t = s[1] << 9;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 11);
  return result;
}

float Random::Value() {
  // 24 bits over 2^24 - 1 steps: exact in a float, and 1 is reachable.
  return float(NextUInt() >> 8) / 16777215.0f;
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // The 64-bit subtraction keeps extreme bounds from overflowing int.
  uint32_t span = uint32_t(int64_t(maxExclusive) - int64_t(minInclusive));
  // Reject the low values that would favour some results over others.
  uint32_t threshold = uint32_t(-span) % span;
  uint32_t r;
  // For a span of 10 the threshold is 2^32 mod 10 = 6. Dropping 0 to 5 leaves 4294967290 values,
  // an exact multiple of 10.
  do {
    r = NextUInt();
  } while (r < threshold);
  return int(int64_t(minInclusive) + int64_t(r % span));
}

float Random::Range(float minInclusive, float maxInclusive) {
  float t = Value();
  if (t >= 1.0f) return maxInclusive;
  float v = minInclusive + (maxInclusive - minInclusive) * t;
  // Rounding must not step outside the range.
  float lo = std::min(minInclusive, maxInclusive), hi = std::max(minInclusive, maxInclusive);
  return std::clamp(v, lo, hi);
}

// Draws points in the enclosing cube until one falls in the ball, about 52% of tries, so the
// number of draws used varies.
Vec3 Random::InsideUnitSphere() {
  for (;;) {
    Vec3 p(Value() * 2 - 1, Value() * 2 - 1, Value() * 2 - 1);
    if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
  }
}
