// The game binary plays the first level by its solution, and the solution text. Every row of every table
// is played in tests/slow/LevelPlaythroughTest.cpp.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PlayDouse.h"

#include "GameFixture.h"
#include "data/AttrName.h"
#include "gameplay/LevelAutomation.h"

namespace {

// Runs a script in the game and reports a failed expectation through the exit code and err.
// LevelNum is already 2 while the state is still "Result", so the number advances on winning and
// not when the next level is opened.
TEST(LevelPlayTest, TheFirstLevelIsWonByItsHintAndTheLevelNumberAdvances) {
  std::string err;
  int rc = PlayDouse(
      "frames 2\n"
      "expect level == \"level_1\"\n"
      "expect LevelNum == 1\n"
      "expect GameState == \"Gaming\"\n"
      "hint\n"
      "wait 8\n"
      "expect FinishNum == 1\n"
      "expect FinishCount == 1\n"
      "expect GameState == \"Result\"\n"
      "expect LevelNum == 2\n",
      1, err);
  EXPECT_EQ(rc, 0) << err;
}

TEST(LevelPlayTest, SolutionTextBecomesSteps) {
  using K = SolutionStep::Kind;
  // The last argument is the number of hint strokes the level has. Blank lines and text after a #
  // yield no step, so these seven lines give five.
  auto steps = LevelAutomation::ParseSolution("stroke 2  # the second cut first\n\nwait 1.5\nhold Tower/Button 3\n"
                                              "drag 10 20 30 40 0.5\nstroke 1\n",
                                              2);
  ASSERT_EQ(steps.size(), 5u);
  EXPECT_EQ(steps[0].kind, K::Stroke);
  // Strokes are counted from 1 in the text and from 0 in the step, so "stroke 2" is stored as 1.
  EXPECT_EQ(steps[0].stroke, 1);
  EXPECT_EQ(steps[1].kind, K::Wait);
  EXPECT_FLOAT_EQ(steps[1].seconds, 1.5f);
  EXPECT_EQ(steps[2].kind, K::Hold);
  EXPECT_EQ(steps[2].target, "Tower/Button");
  EXPECT_FLOAT_EQ(steps[2].seconds, 3);
  EXPECT_EQ(steps[3].kind, K::Drag);
  EXPECT_FLOAT_EQ(steps[3].to.y, 40);
  EXPECT_EQ(steps[4].stroke, 0);

  // Without a text (or with comments only) the solution is every stroke in order.
  for (const char* empty : {"", "# nothing\n  \n"}) {
    auto all = LevelAutomation::ParseSolution(empty, 3);
    ASSERT_EQ(all.size(), 3u) << empty;
    for (int i = 0; i < 3; i++) EXPECT_EQ(all[size_t(i)].stroke, i);
  }
}

TEST(LevelPlayTest, BadSolutionStepsNameTheirLine) {
  struct Case {
    const char* text;
    const char* says;
  } cases[] = {
      {"stroke 3\n", "line 1: the level has no hint stroke 3"},
      {"stroke 0\n", "no hint stroke 0"},
      {"stroke 1.5\n", "no hint stroke 1.5"},
      {"wait 1\nwait -1\n", "line 2"},
      {"wait soon\n", "not a number"},
      {"hold Tower\n", "hold takes 2 values"},
      {"jump 1\n", "unknown step \"jump\""},
  };
  for (const Case& c : cases) {
    try {
      // The level has two strokes here, which makes "stroke 3" the first number too high.
      LevelAutomation::ParseSolution(c.text, 2);
      // Reached only when the parser accepts the text, since a refusal jumps straight to the
      // handler.
      ADD_FAILURE() << c.text << " was taken";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.text << ": " << e.what();
    }
  }
}

}  // namespace
