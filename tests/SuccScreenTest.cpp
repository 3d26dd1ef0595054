#include <string>

#include "ScreensFixture.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiText.h"
#include "screens/SuccScreen.h"

namespace {

class SuccScreenTest : public ScreensFixture {
 protected:
  // Wins the level being played and waits for its popup.
  SuccScreen* Win(GamePlay* game) {
    game->GameSuccess();
    Seconds(3.1f);
    return SuccScreen::Instance();
  }
  static void Press(SuccScreen* s, const char* path) {
    s->Object()->Find(path)->GetComponent<Button>()->OnClick.Invoke();
  }
};

TEST_F(SuccScreenTest, GroupAIsRatedByHowFastTheLevelWasWon) {
  const struct {
    float seconds;
    int low, high, band;
  } cases[] = {{9.99f, 90, 100, 0}, {10.0f, 75, 89, 1}, {39.9f, 50, 74, 2}, {40.0f, 15, 49, 3}};
  GamePlay* game = StartGame(0);
  for (const auto& c : cases) {
    game->GameUsedTime = c.seconds;
    Ui()->ShowSuccScreen();
    Frames(1);
    SuccScreen* screen = SuccScreen::Instance();
    ASSERT_NE(screen, nullptr);
    const std::string& text = screen->RankText->Text;
    ASSERT_EQ(text.back(), '%') << text;
    int percent = std::stoi(text);
    EXPECT_GE(percent, c.low) << c.seconds;
    EXPECT_LE(percent, c.high) << c.seconds;
    EXPECT_EQ(screen->RankText->Color, screen->RankColors[size_t(c.band)]) << c.seconds;
    EXPECT_NE(std::find(screen->SuccTexts.begin(), screen->SuccTexts.end(), screen->SuccText->Text),
              screen->SuccTexts.end());
    Ui()->ShowGameUI();
    Frames(1);
  }
}

TEST_F(SuccScreenTest, TheScreenIsFilledBeforeItsFirstFrameIsDrawn) {
  for (int group : {0, 1}) {
    StartGame(group, 7);
    // Opened inside a frame's timed step, as the win's sequence does, and drawn in that same frame.
    group == 0 ? Ui()->ShowSuccScreen() : Ui()->ShowSuccOldScreen();
    SuccScreen* screen = Ui()->Popup->GetComponentInChildren<SuccScreen>();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->Started());
    if (group == 0) {
      EXPECT_TRUE(screen->RankText->Text.ends_with("%")) << screen->RankText->Text;
    } else {
      EXPECT_EQ(screen->SuccText->Text, "Level 7");
    }
    TearDown();
    SetUp();
  }
}

TEST_F(SuccScreenTest, OtherGroupsSeeTheLevelAndNoRating) {
  StartGame(1, 7);
  Ui()->ShowSuccScreen();  // the current design's template, shown to group B
  Frames(1);
  EXPECT_EQ(SuccScreen::Instance()->SuccText->Text, "Level 7");
  EXPECT_EQ(SuccScreen::Instance()->RankText->Text, "");
}

// The won level's coins are stored as the screen opens (a run killed on it goes on at the next level
// with them) and go back out when the level is played again.
TEST_F(SuccScreenTest, TheLevelsCoinsAreStoredAsTheScreenOpens) {
  GamePlay* game = StartGame(1);
  Game::User().Coins.SetValue(5);
  int level = 1, balance = 5;
  for (int coins : {0, 30}) {
    game->CoinsGet = coins;
    SuccScreen* screen = Win(game);
    ASSERT_NE(screen, nullptr);
    balance += coins;
    EXPECT_EQ(PrefStore::GetInt(AttrName::Coins), balance);
    Press(screen, "Panel/BtnContinue1");
    EXPECT_EQ(Game::User().Coins.Value(), balance);
    EXPECT_EQ(game->CurrentLevel(), ++level);
    EXPECT_EQ(game->GameState, GameState::Gaming);
    Frames(1);
  }
}

TEST_F(SuccScreenTest, TryAgainStepsTheStoredLevelBackAndReplaysItWithoutItsCoins) {
  GamePlay* game = StartGame(1, 5);
  game->CoinsGet = 30;
  SuccScreen* screen = Win(game);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(Game::User().LevelNum(), 6);
  EXPECT_EQ(Game::User().Coins.Value(), 30);
  Press(screen, "BtnTryAgain");  // the older design keeps it under the panel
  Press(screen, "BtnTryAgain");  // a second tap in the same frame steps back no further
  EXPECT_EQ(Game::User().LevelNum(), 5);
  EXPECT_EQ(PrefStore::GetInt(AttrName::LevelNum), 5);
  EXPECT_EQ(game->CurrentLevel(), 5);
  EXPECT_EQ(Game::User().Coins.Value(), 0);
  EXPECT_EQ(PrefStore::GetInt(AttrName::Coins), 0);
}

TEST_F(SuccScreenTest, OneStarComesInPerHousePutOutThenSucc2Plays) {
  GamePlay* game = StartGame(0);
  game->FinishCount = 2;
  Ui()->ShowSuccScreen();
  SuccScreen* screen = SuccScreen::Instance();
  Seconds(0.78f);
  EXPECT_TRUE(screen->Stars[1]->Object()->ActiveSelf());
  EXPECT_NE(screen->Anim->GetCurrentState(), "Succ2");
  Seconds(0.1f);  // 0.11 + 2 x 0.36
  EXPECT_EQ(screen->Anim->GetCurrentState(), "Succ2");
  EXPECT_TRUE(screen->Stars[0]->Object()->ActiveSelf());
  EXPECT_FALSE(screen->Stars[2]->Object()->ActiveSelf());
}

TEST_F(SuccScreenTest, TheShownStarsStandCentredSideBySide) {
  for (int houses : {1, 2, 3}) {
    SCOPED_TRACE(houses);
    GamePlay* game = StartGame(houses % 2);  // both designs
    game->FinishCount = houses;
    houses % 2 ? Ui()->ShowSuccOldScreen() : Ui()->ShowSuccScreen();
    Seconds(1.5f);
    SuccScreen* screen = Ui()->Popup->GetComponentInChildren<SuccScreen>();
    ASSERT_NE(screen, nullptr);
    float sum = 0, last = -1e9f;
    for (int i = 0; i < houses; i++) {
      RectTransform* star = RectTransform::Of(screen->Stars[size_t(i)]->Object());
      EXPECT_TRUE(star->Object()->ActiveSelf());
      EXPECT_GT(star->AnchoredPosition.x, last);  // left to right, in the order they come in
      last = star->AnchoredPosition.x;
      sum += star->AnchoredPosition.x;
    }
    EXPECT_NEAR(sum, 0, 0.01f);
    if (houses == 2) {
      EXPECT_NEAR(RectTransform::Of(screen->Stars[1]->Object())->AnchoredPosition.x -
                      RectTransform::Of(screen->Stars[0]->Object())->AnchoredPosition.x,
                  230, 0.01f);
    }
    TearDown();
    SetUp();
  }
}

}  // namespace
