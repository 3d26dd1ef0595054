// The long playthroughs: the game binary plays the shipped levels headless from a fresh store, with
// drawing off (play is the same, tests/DeterminismTest.cpp). Every distinct map of the three tables is
// won by its own solution and is not won by a tap; a sample of rows is also played by the trivial
// strategies. The full sweep of every row by every strategy is tools/levels.sh. The work is dealt out
// to a few test cases so that ctest plays them side by side.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameFixture.h"
#include "PlayDouse.h"
#include "ShippedLevels.h"

namespace {

constexpr float kWinLimitSeconds = 40;
constexpr float kTapSeconds = 12;       // long enough for every pipe's water to reach the bottom
constexpr float kStrategySeconds = 15;  // as the level tool gives a strategy
constexpr float kPopupSeconds = 3.5;   // a win opens its popup 3 s later; the next row is built after it
constexpr int kShards = 4;
constexpr int kSampleEvery = 5;  // the strategy sample: rows 5, 10, 15, ... of the designed order

class ShippedPlay : public GameFixture {
 protected:
  struct Play {
    ShippedRow row;
    std::string body;  // script lines run on the row once it is built
  };

  // Each map once, at the first row that plays it in tables A, B, C in that order.
  static std::vector<ShippedRow> DistinctMaps() {
    std::vector<ShippedRow> out;
    std::set<std::string> seen;
    for (int group = 0; group < 3; group++)
      for (const ShippedRow& r : ShippedTable(group))
        if (seen.insert(r.map).second) out.push_back(r);
    return out;
  }

  // Plays the rows of every n-th play from `shard` on, one game run per group, each from a fresh store.
  static void PlayShard(const std::vector<Play>& plays, int shard) {
    for (int group = 0; group < 3; group++) {
      std::string script = "draw off\nframes 2\n", which;
      for (size_t i = size_t(shard); i < plays.size(); i += kShards) {
        const ShippedRow& r = plays[i].row;
        if (r.group != group) continue;
        script += "level " + std::to_string(r.number) + "\nexpect LevelRow == " + std::to_string(r.number - 1) + "\n" +
                  plays[i].body;
        which += " " + std::to_string(r.number) + ":" + r.map;
      }
      if (which.empty()) continue;
      std::string err;
      EXPECT_EQ(PlayDouse(script, group, err), 0)
          << "table " << GroupLetter(group) << ", rows" << which << ":\n" << err;
    }
  }
};

class EveryRowOfTheTable : public ShippedPlay, public testing::WithParamInterface<int> {};

// A map ships only if its own solution wins it within the limit and within the par the map sets.
TEST_P(EveryRowOfTheTable, IsWonByItsSolution) {
  std::vector<Play> plays;
  for (const ShippedRow& r : DistinctMaps()) {
    const float limit = r.par > 0 ? std::min(r.par, kWinLimitSeconds) : kWinLimitSeconds;
    plays.push_back({r, "hint\nwaitwin " + std::to_string(kWinLimitSeconds) +
                            "\nexpect Won == true\nexpect GameState == \"Result\"\nexpect WinTime <= " +
                            std::to_string(limit) + "\nwait " + std::to_string(kPopupSeconds) + "\n"});
  }
  PlayShard(plays, GetParam());
}

// A level that its pipes win with no digging is no puzzle, gentle or not.
TEST_P(EveryRowOfTheTable, NoRowIsWonByATapAlone) {
  std::vector<Play> plays;
  for (const ShippedRow& r : DistinctMaps())
    plays.push_back({r, "strategy tap\nwaitwin " + std::to_string(kTapSeconds) + "\nexpect Won == false\n"});
  PlayShard(plays, GetParam());
}

// The other trivial strategies on a sample spread over the whole curve: every fifth row of table A,
// leaving out gentle rows (a trivial strategy may win those), rows standing in for maps not drawn yet
// and maps not balanced yet (no par). The maps are shared by the tables and play the same in each, so
// one table's order covers them.
TEST_P(EveryRowOfTheTable, NoSampledRowIsWonByATrivialStrategy) {
  std::vector<Play> plays;
  for (const ShippedRow& r : ShippedTable(0)) {
    if (r.number % kSampleEvery != 0 || r.gentle || r.placeholder || r.par <= 0) continue;
    for (const char* s : {"vertical", "direct", "partial"}) {
      if (std::string(s) == "partial" && r.strokes < 2) continue;  // nothing is left of a one-stroke hint
      plays.push_back({r, std::string("strategy ") + s + "\nwaitwin " + std::to_string(kStrategySeconds) +
                              "\nexpect Won == false\n"});
    }
  }
  PlayShard(plays, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Shards, EveryRowOfTheTable, testing::Range(0, kShards));

}  // namespace
