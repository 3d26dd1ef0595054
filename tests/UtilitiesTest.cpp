/*
 * Pins down the exact results of small helpers: weighted and plain random picks, range parsing,
 * walking and copying scene objects, spreading a button's alpha, and booking stage times. The
 * random and range tests need no engine, while the tests that create scene objects run on
 * EngineFixture. StageClock is used through static calls, so its test switches it off and takes
 * its own clock out before it ends.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "framework/EngineExtension.h"
#include "framework/FloatRange.h"
#include "framework/RandomTools.h"
#include "framework/TransformExtension.h"
#include "platform/Prefab.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "platform/StageClock.h"

namespace {

TEST(RandomTools, WeightedWalkPicksTheFirstWeightReachingR) {
  struct Case {
    std::vector<int> weights;
    int r;
    int expected;
  };
  const Case cases[] = {
      {{2, 3}, 1, 0}, {{2, 3}, 2, 0}, {{2, 3}, 3, 1}, {{2, 3}, 5, 1},
      {{0, 5}, 1, 1}, {{0, 5}, 5, 1}, {{4}, 9, 0},  // past the end: index 0
  };
  // Weights are added up until the sum reaches r, which counts from 1: with {2, 3}, r 1 and 2 stop
  // at index 0, and r 3 to 5 at index 1, where the sum is 5. A leading zero weight is passed over,
  // as 0 does not reach r 1.
  for (const Case& c : cases) EXPECT_EQ(RandomTools::WeightedIndex(c.weights, c.r), c.expected) << "r=" << c.r;
}

TEST(RandomTools, PicksStayInsideTheirLists) {
  // The fixed seed matters most for the last check, where 300 draws have to hit all four indexes.
  RandomTools::Seed(7);
  const std::vector<std::string> xy{"x", "y"};
  for (int i = 0; i < 200; i++) EXPECT_EQ(RandomTools::PickRandomOne(xy, {0, 5}), "y");
  // More values than weights, weights summing to zero: index 0.
  EXPECT_EQ(RandomTools::PickRandomOne(xy, {0}), "x");

  const std::vector<int> three{10, 20, 30};
  for (int i = 0; i < 50; i++) {
    // Three values allow 3 - 1 = 2 picks however many are asked for, and the two must differ, so a
    // value is not drawn twice.
    std::vector<int> picked = RandomTools::PickRandom(three, 5);
    ASSERT_EQ(picked.size(), 2u);  // never more than n - 1
    EXPECT_NE(picked[0], picked[1]);
    int one = RandomTools::PickRandomOne(three);
    EXPECT_TRUE(one == 10 || one == 20 || one == 30);
  }
  EXPECT_TRUE(RandomTools::PickRandom(std::vector<int>{}, 3).empty());
  // An empty list is an empty result for several picks but an exception for one, which has no
  // value to return.
  EXPECT_THROW(RandomTools::PickRandomOne(std::vector<int>{}), std::out_of_range);

  std::set<int> seen;
  for (int i = 0; i < 300; i++) seen.insert(RandomTools::PickRandomIndex(4));
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
}

TEST(FloatRange, ParseReadsTheFirstTwoPiecesAroundDashes) {
  FloatRange r = FloatRange::Parse("1.5-3");
  EXPECT_FLOAT_EQ(r.Min, 1.5f);
  EXPECT_FLOAT_EQ(r.Max, 3.0f);
  // Spaces around a piece are ignored and the third piece, 9, is dropped.
  FloatRange more = FloatRange::Parse(" 2 - 4 -9");
  EXPECT_FLOAT_EQ(more.Min, 2.0f);
  EXPECT_FLOAT_EQ(more.Max, 4.0f);
  // An empty piece is an error and not skipped, so "-1-2" fails on the nothing before its first
  // dash and a negative minimum cannot be written. "1.5x-3" fails because the whole piece has to
  // be a number.
  for (const char* bad : {"-1-2", "3", "a-b", "2-", "1.5x-3"}) EXPECT_THROW(FloatRange::Parse(bad), std::invalid_argument) << bad;
  // (4.5 - 1.5) / (3 - 1.5) = 2, so a value beyond Max gives more than 1.
  EXPECT_FLOAT_EQ(r.Percent(4.5f), 2.0f);  // not clamped
}

class TransformExtensionTest : public EngineFixture {};

TEST_F(TransformExtensionTest, GetAllChildrenMeetsTheLastChildFirst) {
  SceneObject* root = SceneObject::Create("root");
  SceneObject::Create("A", root);
  SceneObject* b = SceneObject::Create("B", root);
  SceneObject::Create("C", b);
  std::vector<std::string> names;
  for (SceneObject* o : TransformExtension::GetAllChildren(root)) names.push_back(o->Name());
  // The root itself comes first, and B's whole branch is finished before its earlier sibling A.
  EXPECT_EQ(names, (std::vector<std::string>{"root", "B", "C", "A"}));
}

TEST_F(TransformExtensionTest, AddChildFromTemplateKeepsTheLocalPlacement) {
  auto templ = SceneObject::CreateDetached("Spark");
  templ->SetLocalPosition({2, 3, 0});
  SceneObject* parent = SceneObject::Create("Parent");
  parent->SetPosition({10, 0, 0});
  SceneObject* named = TransformExtension::AddChildFromTemplate(parent, templ.get(), std::string("Renamed"));
  SceneObject* plain = TransformExtension::AddChildFromTemplate(parent, templ.get());
  EXPECT_EQ(named->Parent(), parent);
  EXPECT_EQ(named->LocalPosition(), Vec3(2, 3, 0));
  // The template's own (2, 3, 0) is kept relative to the parent at x 10, hence 12 in the world.
  // Keeping the world position instead would put the copy at x 2.
  EXPECT_EQ(named->Position(), Vec3(12, 3, 0));
  EXPECT_EQ(named->Name(), "Renamed");
  EXPECT_EQ(plain->Name(), "Spark");
}

class EngineExtensionTest : public EngineFixture {};

TEST_F(EngineExtensionTest, SetInteractableColorSpreadsTheButtonImageAlpha) {
  SceneObject* b = SceneObject::Create("Button");
  auto* own = b->AddComponent<UiImage>();
  auto* button = b->AddComponent<Button>();
  // This alpha is the source; it must reach both a child and a grandchild, and texts as well as
  // images.
  own->Color.a = 0.4f;
  SceneObject* icon = SceneObject::Create("Icon", b);
  auto* iconImage = icon->AddComponent<UiImage>();
  auto* label = SceneObject::Create("Label", icon)->AddComponent<UiText>();
  EngineExtension::SetInteractableColor(button);
  EXPECT_FLOAT_EQ(iconImage->Color.a, 0.4f);
  EXPECT_FLOAT_EQ(label->Color.a, 0.4f);

  // Without an image of its own the button changes nothing.
  SceneObject* bare = SceneObject::Create("Bare");
  auto* bareButton = bare->AddComponent<Button>();
  auto* text = SceneObject::Create("Label", bare)->AddComponent<UiText>();
  EngineExtension::SetInteractableColor(bareButton);
  EXPECT_FLOAT_EQ(text->Color.a, 1.0f);
}

}  // namespace

// Stage times are booked to the innermost scope only, and nothing is booked while the clock is off.
TEST(StageClock, AnInnerScopeTakesItsTimeOutOfTheOuterOne) {
  // A clock of the test's own, moved by hand, so that the booking is checked and not the machine's load.
  static int64_t now = 0;
  StageClock::SetClock([] { return now; });
  // The clock counts nanoseconds: 1000000 of its units read as 1 from Ms.
  constexpr int64_t kMs = 1000000;
  {
    // The clock has not been switched on yet, so these 2 ms must leave Draw at 0, here and at the
    // end.
    StageClock::Scope off(StageClock::Draw);
    now += 2 * kMs;
  }
  EXPECT_EQ(StageClock::Ms(StageClock::Draw), 0.0);
  StageClock::SetOn(true);
  {
    StageClock::Scope outer(StageClock::Physics);
    now += 1 * kMs;
    {
      // Opening Water pauses Physics, which is left with the 1 ms before and the 2 ms after: 3,
      // not 9.
      StageClock::Scope inner(StageClock::Water);
      now += 6 * kMs;
    }
    now += 2 * kMs;
  }
  now += 5 * kMs;  // outside every scope: booked nowhere
  StageClock::SetOn(false);
  // The booked totals stay readable after the clock is switched off and its source removed.
  StageClock::SetClock(nullptr);
  EXPECT_DOUBLE_EQ(StageClock::Ms(StageClock::Water), 6.0);
  EXPECT_DOUBLE_EQ(StageClock::Ms(StageClock::Physics), 3.0);
  EXPECT_EQ(StageClock::Ms(StageClock::Draw), 0.0);
}
