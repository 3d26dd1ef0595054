/*
 * Checks the car and house catalogues against their resources and the stored preferences. Restart
 * builds a fresh SkinManager over the same store, so only what was written there carries over,
 * which is how the tests tell lasting state from state in memory. The CarSkinInfo tests parse
 * single rows on their own and look for the complaints in the captured log.
 */
#include <gtest/gtest.h>

#include <set>

#include "GameFixture.h"
#include "data/AttrName.h"
#include "economy/HouseSkin.h"
#include "platform/SceneObject.h"
#include "platform/render/SpriteRenderer.h"

namespace {

class SkinManagerTest : public GameFixture {
 protected:
  // A new catalogue over the same store, as at the next start.
  static SkinManager& Restart() {
    Game::Reset();
    // Take references obtained before this call as gone and use the returned one. Init then reads
    // ownership and selection back from the store.
    Singleton<SkinManager>::Destroy();
    SkinManager& s = Game::SkinManager();
    s.Init();
    return s;
  }
};

TEST_F(SkinManagerTest, AFreshProfileOwnsTheStarterCarOnly) {
  SkinManager& s = Restart();
  ASSERT_GE(s.SkinList.size(), 18u);
  EXPECT_TRUE(s.SkinList[0].IsUnlock);
  for (size_t i = 1; i < s.SkinList.size(); i++) EXPECT_FALSE(s.SkinList[i].IsUnlock) << i;
  EXPECT_EQ(s.CurrentSkinId.Value(), 1);
  ASSERT_NE(s.GetCurrSkinInfo(), nullptr);
  // Comparing addresses shows that the lookup gives the row in SkinList itself and not a copy, so
  // changes to the row are seen through it.
  EXPECT_EQ(s.GetCurrSkinInfo(), &s.SkinList[0]);
  EXPECT_EQ(s.CurrentHouse.Value(), 0);
  EXPECT_EQ(s.GetSkinInfo(999), nullptr);
  // Every row names its icon and car template.
  std::set<int> ids;
  for (auto& row : s.SkinList) {
    // The set drops duplicates, so the size comparison after the loop proves that ids are unique.
    ids.insert(row.SkinId);
    EXPECT_FALSE(row.Icon.empty());
    EXPECT_TRUE(Resources::Exists("cars/" + row.Prefab)) << row.Prefab;
    // Cutting the first four characters leaves the number: car_2 gives 2, and so car_icon_2.
    EXPECT_EQ(row.Icon, "car_icon_" + row.Prefab.substr(4)) << row.Prefab;
  }
  EXPECT_EQ(ids.size(), s.SkinList.size());
  SceneObject* car = s.SkinList[0].GetPrefab();
  ASSERT_NE(car, nullptr);
  EXPECT_NE(car->GetComponent<SpriteRenderer>(), nullptr);
}

TEST_F(SkinManagerTest, PurchasesSurviveARestartInTheirOrderAndAZeroIdIsRaised) {
  SkinManager& s = Restart();
  s.UnlockSkin(5);
  s.UnlockSkin(3);
  // Ids start at 1, so 0 selects nothing. The restart must raise it and also write the 1 back to
  // the store.
  PrefStore::SetInt(AttrName::CurrentSkinId, 0);
  // The unknown id is added to the stored text directly, behind the two purchases, so the manager
  // meets it only at the restart.
  PrefStore::SetString(AttrName::UnlockedSkin, PrefStore::GetString(AttrName::UnlockedSkin) + "|404");

  SkinManager& again = Restart();
  EXPECT_EQ(PrefStore::GetString(AttrName::UnlockedSkin), "5|3|404");  // an unknown id is kept and ignored
  EXPECT_TRUE(again.GetSkinInfo(5)->IsUnlock);
  EXPECT_TRUE(again.GetSkinInfo(3)->IsUnlock);
  EXPECT_FALSE(again.GetSkinInfo(4)->IsUnlock);
  EXPECT_EQ(again.CurrentSkinId.Value(), 1);
  EXPECT_EQ(PrefStore::GetInt(AttrName::CurrentSkinId), 1);
}

TEST_F(SkinManagerTest, RewardPicksComeFromUnownedRowsUntilNoneIsLeft) {
  SkinManager& s = Restart();
  // Unlocks all but the first row, owned from the start, and the last. With one unowned row left,
  // the random picks can have only one result.
  for (size_t i = 1; i + 1 < s.SkinList.size(); i++) s.UnlockSkin(s.SkinList[i].SkinId);
  ASSERT_TRUE(s.HasVideoRewardSkin());
  EXPECT_EQ(s.GetRandVideoRewardSkin(), &s.SkinList.back());
  EXPECT_EQ(s.GetRandChestRewardSkin(), &s.SkinList.back());
  s.UnlockSkin(s.SkinList.back().SkinId);
  EXPECT_FALSE(s.HasVideoRewardSkin());
  EXPECT_FALSE(s.HasChestRewardSkin());
  EXPECT_EQ(s.GetRandVideoRewardSkin(), nullptr);
}

TEST(CarSkinInfo, RowKeysMatchWithoutCaseAndBadValuesKeepDefaults) {
  Log::SetQuiet(true);
  // Drops lines captured by earlier tests, which could otherwise satisfy the search at the end.
  Log::ClearCaptured();
  // Two keys differ in case from the fields and must still match. Prefab holds a number where text
  // is expected, so it stays empty and is reported with the name of the row. Extra matches no
  // field.
  auto row = nlohmann::json::parse(R"({"skinid": 4, "ICON": "car_icon_3", "Invaild": true, "Extra": 1, "Prefab": 12})");
  CarSkinInfo info = CarSkinInfo::FromJson(row, "skin.0.json row 3");
  EXPECT_EQ(info.SkinId, 4);
  EXPECT_EQ(info.Icon, "car_icon_3");
  EXPECT_EQ(info.GetIconprite(), "car_icon_3");
  EXPECT_TRUE(info.Invaild);
  EXPECT_EQ(info.Prefab, "");
  EXPECT_EQ(info.Path, "");
  EXPECT_FALSE(info.IsUnlock);
  EXPECT_TRUE(Log::CapturedContains(LogLevel::Error, "skin.0.json row 3"));
}

TEST(CarSkinInfo, HostileValuesKeepDefaultsAndAreQuotedCut) {
  Log::SetQuiet(true);
  Log::ClearCaptured();
  // An id beyond an int (was an out-of-range float conversion) and 100,000 nested arrays (whose whole
  // dump in the error line overflowed the stack).
  auto row = nlohmann::json::parse(R"({"SkinId": 1e30, "Icon": )" + std::string(100000, '[') + std::string(100000, ']') + "}");
  CarSkinInfo info = CarSkinInfo::FromJson(row, "skin.0.json row 1");
  EXPECT_EQ(info.SkinId, 0);
  EXPECT_EQ(info.Icon, "");
  EXPECT_TRUE(Log::CapturedContains(LogLevel::Error, "skin.0.json row 1: \"SkinId\" has a value of the wrong kind: 1e+30"));
  EXPECT_TRUE(Log::CapturedContains(LogLevel::Error, "skin.0.json row 1: \"Icon\" has a value of the wrong kind: [[[...]]]"));
  // The limit shows that a bad value is quoted in shortened form: 100,000 brackets come out as
  // three and an ellipsis.
  for (const auto& [level, line] : Log::Captured()) EXPECT_LT(line.size(), 200u);
}

TEST_F(SkinManagerTest, HouseSkinsComeInBothLooks) {
  SkinConfig config = SkinConfig::Load();
  ASSERT_GE(config.HouseSkins.size(), 6u);
  // Both lists need the same length because a house is chosen by one index, whichever look the
  // player has.
  ASSERT_EQ(config.HouseSkins.size(), config.HouseSkinsO.size());
  EXPECT_EQ(config.HouseSkins[2].House, "house_b_2");
  EXPECT_EQ(config.HouseSkins[2].HouseFly, "house_float_b_2");
  EXPECT_EQ(config.HouseSkinsO[5].HouseFly, "house_float_ac_5");
  EXPECT_FALSE(config.HouseSkinsO[0].HouseUi.empty());
}

}  // namespace
