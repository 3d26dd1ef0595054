/*
 * Checks the numbers that Random gives: repeatable sequences for a seed, the override that
 * replaces seeds, and the limits of its int, float and sphere draws. The generator is shared
 * static state, so a test seeds it before drawing, and an added or reordered draw shifts the
 * results after it.
 */
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <vector>

namespace {

// Reseeds the shared generator, so a sequence in progress is lost.
std::vector<uint32_t> Draw(int seed, int count) {
  Random::InitState(seed);
  std::vector<uint32_t> out;
  for (int i = 0; i < count; ++i) out.push_back(Random::NextUInt());
  return out;
}

}  // namespace

TEST(Random, SameSeedSameSequence) {
  EXPECT_EQ(Draw(42, 100), Draw(42, 100));
  EXPECT_NE(Draw(42, 100), Draw(43, 100));
  // Saved runs and replays depend on these exact numbers on every machine.
  Random::InitState(12345);
  std::vector<int> rolls;
  for (int i = 0; i < 8; ++i) rolls.push_back(Random::Range(0, 100));
  EXPECT_EQ(rolls, (std::vector<int>{69, 16, 52, 60, 36, 62, 85, 95}));
}

TEST(Random, SeedOverridePinsReseeding) {
  const std::vector<uint32_t> seven = Draw(7, 20);
  Random::SetSeedOverride(7);
  EXPECT_EQ(Random::ClockSeed(), 7);
  Random::InitState(999);  // ignored: the override wins
  std::vector<uint32_t> drawn;
  for (int i = 0; i < 20; ++i) drawn.push_back(Random::NextUInt());
  // The override outlives the test; left set, it would make seeds 42 and 43 draw alike elsewhere.
  Random::SetSeedOverride(std::nullopt);
  EXPECT_EQ(drawn, seven);
  EXPECT_FALSE(Random::SeedOverride().has_value());
  EXPECT_EQ(Draw(999, 20), Draw(999, 20));
}

TEST(Random, IntRangeExcludesMax) {
  Random::InitState(1);
  std::set<int> seen;
  for (int i = 0; i < 3000; ++i) {
    int v = Random::Range(-1, 2);
    ASSERT_GE(v, -1);
    ASSERT_LT(v, 2);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 3u);
  // An empty or reversed range gives back its first bound.
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(5, 2), 5);
  // This span is 2^32 - 1, too wide for an int difference.
  for (int i = 0; i < 1000; ++i) EXPECT_LT(Random::Range(INT_MIN, INT_MAX), INT_MAX);
}

TEST(Random, FloatRangeReachesBothEnds) {
  Random::InitState(2);
  EXPECT_EQ(Random::Range(1.0f, 1.0f), 1.0f);
  // Neighbouring floats leave two possible results, so 1000 draws can show both ends.
  const float lo = 1.0f, hi = std::nextafter(1.0f, 2.0f);
  bool sawLo = false, sawHi = false;
  for (int i = 0; i < 1000; ++i) {
    float v = Random::Range(lo, hi);
    ASSERT_TRUE(v == lo || v == hi) << v;
    sawLo |= v == lo;
    sawHi |= v == hi;
  }
  EXPECT_TRUE(sawLo && sawHi);
  for (int i = 0; i < 1000; ++i) {
    float v = Random::Range(-3.0f, 5.0f);
    ASSERT_GE(v, -3.0f);
    ASSERT_LE(v, 5.0f);
  }
}

TEST(Random, InsideUnitSphereStaysInTheBall) {
  Random::InitState(3);
  float longest = 0;
  Vec3 sum;
  for (int i = 0; i < 5000; ++i) {
    Vec3 p = Random::InsideUnitSphere();
    ASSERT_LE(p.Length(), 1.0f);
    longest = std::max(longest, p.Length());
    sum += p;
  }
  EXPECT_GT(longest, 0.95f);  // fills the ball rather than some smaller region
  // Evenly spread points average out near the centre; a lopsided spread would pull the mean away.
  EXPECT_LT((sum / 5000.0f).Length(), 0.05f);
}
