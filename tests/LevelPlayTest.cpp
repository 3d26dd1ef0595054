// The game binary plays its shipped levels headless by their own solutions, and the solution text.
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PlayDouse.h"

#include "GameFixture.h"
#include "data/AttrName.h"
#include "gameplay/LevelAutomation.h"

namespace {

constexpr float kWinLimitSeconds = 40;
const char* const kLetters[] = {"A", "B", "C"};


int RowCount(int group) {
  std::string letter(1, char(kLetters[group][0] - 'A' + 'a'));
  std::ifstream in(std::string(DOUSE_SOURCE_DIR) + "/Resources/Table/LevelTable_LevelDatas_" + letter + ".json");
  return int(nlohmann::json::parse(in).at("LevelDatas").size());
}

// One block of lines per row; `body` is what is done to the row once it is built.
std::string EveryRow(int rows, const std::string& body) {
  std::string script = "frames 2\n";
  for (int n = 1; n <= rows; n++)
    script += "level " + std::to_string(n) + "\nexpect LevelRow == " + std::to_string(n - 1) + "\n" + body;
  return script;
}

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

// A row ships only if its own solution wins it, in the table and the art set of each group.
class EveryRowOfTheTable : public testing::TestWithParam<int> {};

TEST_P(EveryRowOfTheTable, IsWonByItsSolution) {
  int group = GetParam();
  int rows = RowCount(group);
  ASSERT_GT(rows, 0);
  std::string body = "hint\nwaitwin " + std::to_string(kWinLimitSeconds) + "\nexpect Won == true\n" +
                     "expect GameState == \"Result\"\nexpect WinTime <= " + std::to_string(kWinLimitSeconds) + "\n";
  std::string err;
  EXPECT_EQ(PlayDouse(EveryRow(rows, body), group, err), 0) << "group " << kLetters[group] << ": " << err;
}

INSTANTIATE_TEST_SUITE_P(Groups, EveryRowOfTheTable, testing::Values(0, 1, 2),
                         [](const testing::TestParamInfo<int>& i) { return std::string(kLetters[i.param]); });

// A level that its pipes win with no digging is no puzzle; the maps are shared, so one group covers them.
TEST(LevelPlayTest, NoRowIsWonByATapAlone) {
  std::string body = "down 60 260\nup 60 260\nwaitwin 12\nexpect Won == false\n";
  std::string err;
  EXPECT_EQ(PlayDouse(EveryRow(RowCount(1), body), 1, err), 0) << err;
}

TEST(LevelPlayTest, SolutionTextBecomesSteps) {
  using K = SolutionStep::Kind;
  auto steps = LevelAutomation::ParseSolution("stroke 2  # the second cut first\n\nwait 1.5\nhold Tower/Button 3\n"
                                              "drag 10 20 30 40 0.5\nstroke 1\n",
                                              2);
  ASSERT_EQ(steps.size(), 5u);
  EXPECT_EQ(steps[0].kind, K::Stroke);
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
      LevelAutomation::ParseSolution(c.text, 2);
      ADD_FAILURE() << c.text << " was taken";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.text << ": " << e.what();
    }
  }
}

}  // namespace
