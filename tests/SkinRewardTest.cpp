/*
 * Checks the popup that offers a new house skin after a win: which house it shows, what declining
 * changes, when it stays away and how a won skin appears in the next level. Most tests mark the
 * running level as a reward level, win it and wait for the popup. The binary test takes the same
 * path through the built game and reads its store afterwards.
 */
#include <string>

#include "PlayDouseStore.h"
#include "ScreensFixture.h"
#include "economy/SkinReward.h"
#include "gameplay/LayerPrefab.h"
#include "gameplay/OnFireFinish.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiImage.h"

namespace {

class SkinRewardTest : public ScreensFixture {
 protected:
  // The mark has to be set before GameSuccess, which chooses the popup to follow. Returns null
  // when another screen came up instead.
  SkinReward* WinMarked(GamePlay* game) {
    game->LevelData.SkinReward = true;
    game->GameSuccess();
    Seconds(3.05f);
    return Popup()->GetComponentInChildren<SkinReward>();
  }
  // Asks for both the button's state and its visible graphic, since a button can be interactable
  // while its picture is hidden.
  static bool NoThankUsable(SkinReward* r) {
    Button* b = r->BtnNoThank->GetComponent<Button>();
    return b->IsInteractable() && b->TargetGraphic->Object()->ActiveInHierarchy();
  }
};

TEST_F(SkinRewardTest, ThePopupOffersTheNextHouseOfThePlayersOwnLook) {
  // Group 1 sees the b houses, groups 0 and 2 the ac ones. The current house is 0, so the offer is
  // index 1 in either list.
  const struct {
    int group;
    const char* sprite;
  } cases[] = {{1, "house_b_1"}, {0, "house_ac_1"}, {2, "house_ac_1"}};
  for (const auto& c : cases) {
    GamePlay* game = StartGame(c.group);
    SkinReward* reward = WinMarked(game);
    ASSERT_NE(reward, nullptr) << c.group;
    EXPECT_EQ(reward->SkinId(), 1);
    EXPECT_EQ(reward->Icon->SpriteName, c.sprite) << c.group;
    // Rebuilds the fixture by hand so that each group begins with a fresh profile. The last round
    // leaves it set up for the framework's own TearDown.
    TearDown();
    SetUp();
  }
}

TEST_F(SkinRewardTest, DecliningStartsTheNextLevelWithTheHouseUnchanged) {
  GamePlay* game = StartGame(1);
  // Any value other than -1 would do: the check below shows that declining resets it.
  Game::User().SkinRewardToPlayed.SetValue(4);
  SkinReward* reward = WinMarked(game);
  ASSERT_NE(reward, nullptr);
  EXPECT_FALSE(NoThankUsable(reward)) << "not for the first 2 s";
  EXPECT_FALSE(reward->BtnGet->IsInteractable()) << "no video is ready without a mediator";
  // Passes the 2 s during which the button is held back.
  Seconds(2.05f);
  ASSERT_TRUE(NoThankUsable(reward));
  reward->OnClickCancel();
  Frames(1);
  EXPECT_EQ(game->CurrentLevel(), 2);
  EXPECT_EQ(Game::SkinManager().CurrentHouse.Value(), 0);
  EXPECT_EQ(PrefStore::GetInt(AttrName::SkinRewardToPlayed), -1);
  EXPECT_EQ(Popup()->GetComponentInChildren<SkinReward>(), nullptr);
}

TEST_F(SkinRewardTest, TheLastHouseSkinIsNeverOfferedAgain) {
  GamePlay* game = StartGame(1);
  // The last index has no house after it, so there is nothing to offer and the win falls back to
  // the ordinary success screen.
  int last = int(game->SkinConfig.HouseSkins.size()) - 1;
  Game::SkinManager().CurrentHouse.SetValue(last);
  EXPECT_EQ(WinMarked(game), nullptr);
  EXPECT_EQ(Ui()->LastPopup(), "SuccScreenOld");
}

TEST_F(SkinRewardTest, AWonHouseSkinDressesTheHousesOfTheNextLevel) {
  GamePlay* game = StartGame(1);
  Game::SkinManager().CurrentHouse.SetValue(2);
  // The houses are dressed as the level is built, so the new choice shows only after a restart.
  game->Restart();
  Frames(1);
  for (OnFireFinish* house : game->Level->Object()->GetComponentsInChildren<OnFireFinish>())
    EXPECT_EQ(house->HouseSpriteRenderer->SpriteName,
              house->isFloatingHouse ? game->SkinConfig.HouseSkins[2].HouseFly : game->SkinConfig.HouseSkins[2].House);
}

TEST(SkinRewardBinaryTest, TheNoThanksButtonClosesThePopupAndTheNextLevelStarts) {
  // The waits mirror the tests above: 3.1 s for the popup to open, then 2.1 s until the decline
  // button can be used.
  DouseRun run = PlayDouseStore(
      "frames 2\nmark skinreward\nhint\nwaitwin 10\nwait 3.1\n"
      "expect screens.0.class == \"SkinReward\"\nwait 2.1\nclick OnClickCancel\nframes 3\n"
      "expect CurrentLevel == 2\nexpect GameState == \"Gaming\"\n",
      {{"ABLevel", 2}, {"SkinRewardToPlayed", 3}});
  ASSERT_EQ(run.rc, 0) << run.err;
  EXPECT_EQ(run.ints["SkinRewardToPlayed"], -1);
  EXPECT_EQ(run.ints["CurrentHouse"], 0);
  EXPECT_EQ(run.ints["LevelNum"], 2);
  EXPECT_TRUE(HasLine(run, R"("p1":"hous_get","p2":"no","p3":"1")"));
}

}  // namespace
