// The long playthroughs: the game binary plays the shipped levels headless, each map in its own run from
// a fresh store, with drawing off (play is the same, tests/DeterminismTest.cpp). Every distinct map of
// the three tables is won by its own solution and is not won by a tap; a sample of rows is also played by
// the trivial strategies. The full sweep of every row by every strategy is tools/levels.sh. The maps are
// dealt out to a few test cases so that ctest plays them side by side.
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
constexpr float kPopupSeconds = 3.5;    // a win opens its popup 3 s later; the next build waits for it
constexpr int kShards = 4;
constexpr int kSampleEvery = 5;  // the strategy sample: rows 5, 10, 15, ... of the designed order

// Each map once, at the first row that plays it in tables A, B, C in that order.
std::vector<ShippedRow> DistinctMaps() {
  std::vector<ShippedRow> out;
  std::set<std::string> seen;
  for (int group = 0; group < 3; group++)
    for (const ShippedRow& r : ShippedTable(group))
      if (seen.insert(r.map).second) out.push_back(r);
  return out;
}

// The strategy sample, spread over the whole curve: every fifth row of table A, the designed order,
// leaving out gentle rows (a trivial strategy may win those), rows standing in for maps not drawn yet
// and maps not balanced yet (no par). The maps play the same in every table, so one table's rows cover
// them.
bool Sampled(const ShippedRow& r) {
  return r.group == 0 && r.number % kSampleEvery == 0 && !r.gentle && !r.placeholder && r.par > 0;
}

// What is played on a map, in one game run of its own from a fresh store, so that no map's result hangs
// on the maps played before it: its solution first, then a tap, then for a sampled row the trivial
// strategies, each on the map built afresh. The solution starts a frame after the build, as in the level
// tool (which shoots that frame), so that the two play exactly the same.
std::string PlaysOf(const ShippedRow& r) {
  const std::string level = "level " + std::to_string(r.number) + "\n";
  const float limit = r.par > 0 ? std::min(r.par, kWinLimitSeconds) : kWinLimitSeconds;
  std::string script = "draw off\nframes 2\n" + level + "expect LevelRow == " + std::to_string(r.number - 1) + "\n" +
                       "frames 1\nhint\nwaitwin " + std::to_string(kWinLimitSeconds) +
                       "\nexpect Won == true\nexpect GameState == \"Result\"\nexpect WinTime <= " + std::to_string(limit) +
                       "\nwait " + std::to_string(kPopupSeconds) + "\n";
  // A level that its pipes win with no digging is no puzzle, gentle or not.
  script += level + "strategy tap\nwaitwin " + std::to_string(kTapSeconds) + "\nexpect Won == false\n";
  if (Sampled(r))
    for (const char* s : {"vertical", "direct", "partial"}) {
      if (std::string(s) == "partial" && r.strokes < 2) continue;  // nothing is left of a one-stroke hint
      script += level + "strategy " + s + "\nwaitwin " + std::to_string(kStrategySeconds) + "\nexpect Won == false\n";
    }
  return script;
}

class EveryRowOfTheTable : public GameFixture, public testing::WithParamInterface<int> {};

// A map ships only if its own solution wins it within the limit and within the par the map sets, a tap
// does not, and (sampled) neither does a trivial strategy. Every kShards-th map from the shard's own on.
TEST_P(EveryRowOfTheTable, DistinctMapsAreWonByTheirSolutionAndNotByATrivialStrategy) {
  const std::vector<ShippedRow> maps = DistinctMaps();
  ASSERT_FALSE(maps.empty());
  for (size_t i = size_t(GetParam()); i < maps.size(); i += kShards) {
    const ShippedRow& r = maps[i];
    const std::string script = PlaysOf(r);
    std::string err;
    EXPECT_EQ(PlayDouse(script, r.group, err), 0)
        << "table " << GroupLetter(r.group) << " row " << r.number << " (" << r.map << "):\n" << err
        << "the script:\n" << script;
  }
}

INSTANTIATE_TEST_SUITE_P(Shards, EveryRowOfTheTable, testing::Range(0, kShards));

}  // namespace
