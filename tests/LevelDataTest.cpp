/*
 * Checks how level numbers turn into table rows, names, paths and backgrounds, and how broken
 * tables are refused. The earlier tests build small values in memory, so their expected results
 * can be worked out by hand. The last test loads the theme and the tables of three groups instead,
 * and judges them row by row. Its messages carry the group letter, row number and map, and its
 * checks do not stop at the first failure, so one run can show several bad rows.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "GameFixture.h"
#include "data/LevelData.h"
#include "data/LevelRef.h"
#include "data/LevelTable_LevelDatas.h"
#include "data/ThemeConfig.h"
#include "gameplay/LevelMap.h"
#include "ShippedLevels.h"

namespace {

nlohmann::json Row(int id) {
  return {{"LevelID", id}, {"Name", "Levels/" + std::to_string(id)}, {"Guide", 0}, {"Help", true},
          {"Key", false},  {"Bonus", false},                         {"SkinReward", false}};
}

// Returns the refusal text, or an empty string when the document is accepted, so a bad table that
// gets through fails the searches made by the caller. An exception of another type is not caught
// here and fails the test by itself.
std::string TableError(const nlohmann::json& doc) {
  try {
    LevelTable_LevelDatas::FromJson(doc, "Resources/Table/t.json");
  } catch (const ResourceLoadError& e) {
    return e.what();
  }
  return "";
}

TEST(LevelTableTest, BadTablesAreRefusedNamingTheFileTheRowAndTheField) {
  // Damages the second of two rows, so the expected "LevelDatas[1]" shows that messages count rows
  // from 0 and that the valid row before it was accepted.
  auto withRow1 = [](auto edit) {
    nlohmann::json doc = {{"LevelDatas", {Row(1), Row(2)}}};
    edit(doc["LevelDatas"][1]);
    return doc;
  };
  struct Case {
    const char* what;
    nlohmann::json doc;
    const char* expected;
  } cases[] = {
      {"no rows", {{"LevelDatas", nlohmann::json::array()}}, "has no rows"},
      {"not a list", {{"LevelDatas", 3}}, "\"LevelDatas\" is not a list"},
      {"missing id", withRow1([](auto& r) { r.erase("LevelID"); }), "LevelDatas[1]: missing \"LevelID\""},
      {"text id", withRow1([](auto& r) { r["LevelID"] = "7"; }), "LevelDatas[1]: \"LevelID\" is not a 32-bit integer"},
      {"huge id", withRow1([](auto& r) { r["LevelID"] = 1ll << 40; }), "LevelDatas[1]: \"LevelID\" is not a 32-bit"},
      {"negative id", withRow1([](auto& r) { r["LevelID"] = -3; }), "LevelDatas[1]: \"LevelID\" is negative"},
      {"int flag", withRow1([](auto& r) { r["Bonus"] = 1; }), "LevelDatas[1]: \"Bonus\" is not true or false"},
      {"typo", withRow1([](auto& r) { r["Skinreward"] = true; }), "LevelDatas[1]: unknown field \"Skinreward\""},
      {"name not text", withRow1([](auto& r) { r["Name"] = 12; }), "LevelDatas[1]: \"Name\" is not a text"},
  };
  for (auto& c : cases) {
    std::string err = TableError(c.doc);
    EXPECT_NE(err.find("Resources/Table/t.json: "), std::string::npos) << c.what << ": " << err;
    EXPECT_NE(err.find(c.expected), std::string::npos) << c.what << ": " << err;
  }
}

TEST(LevelTableTest, LevelNumbersWrapAroundTheTable) {
  LevelTable_LevelDatas t;
  for (int i = 1; i <= 36; i++) {
    LevelData d;
    d.LevelID = i;
    t.LevelDatas.push_back(d);
  }
  EXPECT_EQ(t.RowIndexOf(1), 0);
  EXPECT_EQ(t.RowIndexOf(36), 35);
  EXPECT_EQ(t.RowIndexOf(37), 0);
  // Level 80 is two full rounds of 36 and 8 more: (80 - 1) % 36 = 7, counted from 0.
  EXPECT_EQ(t.RowIndexOf(80), 7);
  // A hand-edited store holding 0 or less still lands on a row.
  EXPECT_EQ(t.RowIndexOf(0), 35);
  // In C++ (-36 - 1) % 36 is -1, which is no row; adding one table length brings it to 35.
  EXPECT_EQ(t.RowIndexOf(-36), 35);
  // An empty table has nothing to wrap around, so the answer is -1 and not a division by zero.
  EXPECT_EQ(LevelTable_LevelDatas{}.RowIndexOf(5), -1);
}

TEST(LevelDataTest, BaseNameAndReferencePaths) {
  struct {
    const char* name;
    const char* base;
  } cases[] = {{"Levels/Forest/ 12 ", "12"}, {"  Solo  ", "Solo"}, {"a/b/", ""}, {"", ""}, {" x / y ", "y"}};
  // The base name is what follows the last slash, with the spaces round it trimmed; a name that
  // ends in a slash therefore has an empty one.
  for (auto& c : cases) {
    LevelData d;
    d.Name = c.name;
    EXPECT_EQ(d.GetBaseName(), c.base) << '"' << c.name << '"';
  }
  LevelData d;
  d.LevelID = 12;
  EXPECT_EQ(d.GetLevelRefResPath("b"), "Level/b_LevelRef_12");
}

TEST(ThemeConfigTest, BackgroundsFollowGroupLevelAndBonus) {
  ThemeConfig t;
  t.BackgroundSprites = {"b0", "b1", "b2", "b3", "b4"};
  t.BackgroundSpriteO = "o";
  EXPECT_EQ(t.BackgroundFor(true, 1, false), "b0");
  EXPECT_EQ(t.BackgroundFor(true, 5, false), "b0");
  EXPECT_EQ(t.BackgroundFor(true, 6, false), "b1");
  // A background lasts five levels and the list then starts again: (26 - 1) / 5 = 5 and 5 % 5 = 0.
  EXPECT_EQ(t.BackgroundFor(true, 26, false), "b0");
  EXPECT_EQ(t.BackgroundFor(true, 26, true), "b4");
  EXPECT_EQ(t.BackgroundFor(true, 3, true), "b4");
  EXPECT_EQ(t.BackgroundFor(false, 6, true), "o");
  EXPECT_EQ(t.BackgroundFor(false, 26, false), "o");
  // A stored level number of INT_MIN (from a hostile store) has no level before it.
  EXPECT_EQ(t.BackgroundFor(true, INT_MIN, false), "b0");
  // (INT_MAX - 1) / 5 is 429496729, which leaves 4 when divided by 5.
  EXPECT_EQ(t.BackgroundFor(true, INT_MAX, false), "b4");
}

TEST(ThemeConfigTest, ALaterItemSpriteOfTheSameNameWins) {
  ThemeConfig t;
  t.ItemSprites = {{"gem", "gem_first"}, {"pipe", "pipe_b"}, {"gem", "gem_last"}};
  t.ItemSpritesO = {{"gem", "gem_o"}};
  t.Init();
  EXPECT_EQ(t.ItemSpritesDict.at("gem"), "gem_last");
  EXPECT_EQ(t.ItemSpritesDict.at("pipe"), "pipe_b");
  EXPECT_EQ(t.ItemSpritesDictO.at("gem"), "gem_o");
  EXPECT_EQ(t.ItemSpritesDictO.count("pipe"), 0u);
}

class ShippedLevelsTest : public GameFixture {};

// Every row of every group's table reaches a level template through that group's own reference asset,
// and the tables keep the rules of the level curve: unique ids, at most one gentle row in six, gems on
// exactly the bonus rows, and skin rewards neither in the first five rows nor on a bonus row.
TEST_F(ShippedLevelsTest, EveryTableRowLoadsItsGroupsTemplateAndTheTablesKeepTheirRules) {
  ThemeConfig theme = ThemeConfig::Load();
  EXPECT_GE(theme.BackgroundSprites.size(), 5u);
  for (int group = 0; group < 3; group++) {
    const char* letter = GroupLetter(group);
    std::vector<ShippedRow> rows = ShippedTable(group);
    EXPECT_GE(rows.size(), 6u) << letter;
    // Made anew for each group, so two groups may use the same LevelID.
    std::set<int> ids;
    int gentle = 0;
    for (const ShippedRow& r : rows) {
      const std::string where = std::string(letter) + " row " + std::to_string(r.number) + " (" + r.map + ")";
      EXPECT_TRUE(ids.insert(r.data.LevelID).second) << where << ": LevelID " << r.data.LevelID << " twice";
      EXPECT_NO_THROW(LevelMap::Load(r.map)) << where;
      // Every shipped row plays a map of its own, balanced (with a par).
      EXPECT_FALSE(r.placeholder) << where << ": plays the map of an earlier row";
      EXPECT_GT(r.par, 0) << where << ": no par";
      // Such a row has already failed above; going on would count the gentleness and gems of a
      // repeated map a second time.
      if (r.placeholder) continue;
      gentle += r.gentle;
      EXPECT_EQ(r.data.Bonus, r.gems) << where << ": a bonus row needs gems, and gems show only on bonus rows";
      if (r.data.SkinReward) {
        EXPECT_GT(r.number, 5) << where << ": no skin reward in the first five rows";
        EXPECT_FALSE(r.data.Bonus) << where << ": a skin reward is not given on a bonus row";
      }
    }
    // Multiplying avoids the rounding of a division: 36 rows allow 6 gentle ones, since 7 * 6 = 42
    // is too many.
    EXPECT_LE(gentle * 6, int(rows.size())) << letter << ": " << gentle << " gentle rows of " << rows.size();
  }
  LevelMap::ClearCache();
}

}  // namespace
