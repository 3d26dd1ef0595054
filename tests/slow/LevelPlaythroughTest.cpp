// The long playthroughs: the game binary plays every row of each group's table headless, by its own
// solution and by a tap alone. Several minutes together; the ctest label "slow".
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "PlayDouse.h"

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

}  // namespace
