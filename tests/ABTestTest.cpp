/*
 * Checks that a player's test group is drawn once, kept in the preferences and read back by later
 * objects, and that a forced group replaces the stored one.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "ads/ABTest.h"
#include "platform/Random.h"

namespace {

class ABTestTest : public EngineFixture {
 protected:
  void TearDown() override {
    // The seed override outlives a test object, so it is removed here lest later tests draw from
    // it.
    Random::SetSeedOverride(std::nullopt);
    EngineFixture::TearDown();
  }
};

TEST_F(ABTestTest, TheFirstDrawIsStoredAndLaterDrawsNeverChangeIt) {
  Random::SetSeedOverride(11);
  ABTest first;
  first.Init("ABLevel");
  ASSERT_TRUE(PrefStore::HasKey("ABLevel"));
  const int stored = PrefStore::GetInt("ABLevel", -1);
  EXPECT_GE(stored, 0);
  EXPECT_LE(stored, 2);
  EXPECT_EQ(first.Value(), stored);
  EXPECT_EQ(int(first.A()) + int(first.B()) + int(first.C()), 1);

  // Whatever the next launches draw, the group stays.
  for (int seed = 0; seed < 12; seed++) {
    // Twelve different seeds: a fresh draw in Init would be very likely to give another group at
    // least once.
    Random::SetSeedOverride(seed);
    ABTest later;
    later.Init("ABLevel");
    EXPECT_EQ(later.Value(), stored);
  }
}

TEST_F(ABTestTest, DrawsSplitIntoThirdsAndForcedGroupsAreStored) {
  // The pairs 0.33/0.34 and 0.66/0.67 lie on either side of the cuts; 1.0 must still give group 2,
  // not 3.
  EXPECT_EQ(ABTest::GroupOfDraw(0.0f), 0);
  EXPECT_EQ(ABTest::GroupOfDraw(0.33f), 0);
  EXPECT_EQ(ABTest::GroupOfDraw(0.34f), 1);
  EXPECT_EQ(ABTest::GroupOfDraw(0.66f), 1);
  EXPECT_EQ(ABTest::GroupOfDraw(0.67f), 2);
  EXPECT_EQ(ABTest::GroupOfDraw(1.0f), 2);

  ABTest g;
  g.Init("ABLevel");
  g.SetB();
  EXPECT_TRUE(g.B());
  EXPECT_STREQ(g.Letter(), "B");
  EXPECT_EQ(PrefStore::GetInt("ABLevel"), 1);
  g.SetC();
  EXPECT_EQ(PrefStore::GetInt("ABLevel"), 2);
}

}  // namespace
