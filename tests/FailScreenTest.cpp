/*
 * Opens the fail screen over a started game and checks its layout, its revive count-down, the
 * restart buttons and the two result panels. Control goes through the game's own calls: ShowFailUI
 * creates the screen, Show(true) starts the count-down, and invoking a button's OnClick stands in
 * for a tap. A restart is recognised by the game holding a different level object afterwards. The
 * panels read the game's progress, score and record flag when refreshed, so tests set those first.
 */
#include <string>

#include "ScreensFixture.h"
#include "ads/Ads.h"
#include "gameplay/LayerPrefab.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "screens/FailScreen.h"
#include "screens/GameScreen.h"
#include "screens/ProgressUI.h"
#include "screens/ResultScoreUI.h"

namespace {

class FailScreenTest : public ScreensFixture {
 protected:
  FailScreen* Open(int group = 1, int level = 3) {
    StartGame(group, level);
    Ui()->ShowFailUI();
    return FailScreen::Instance();
  }
  // A missing object counts as not shown, and so does an active one under a hidden parent.
  static bool Shown(const Ref<SceneObject>& o) { return o && o->ActiveInHierarchy(); }
};

TEST_F(FailScreenTest, OpensOnceOverAHiddenGameScreenAlreadyLaidOut) {
  FailScreen* screen = Open(1, 9);
  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(Ui()->GameScreen->Object()->ActiveSelf());
  // Laid out as it is made: its first frame shows the played level and the progress layout.
  EXPECT_EQ(screen->Progress->CurrLevelNum1->Text, "9");
  EXPECT_EQ(screen->Progress->NextLevelNum1->Text, "10");
  EXPECT_EQ(screen->Progress->CompletedText->Text, "0% completed");
  EXPECT_TRUE(Shown(screen->NoArriveUI));
  EXPECT_FALSE(Shown(screen->ArriveUI));
  EXPECT_FALSE(Shown(screen->NodeScore));
  // A second request while the screen is open must not add another; the count of one below checks
  // it.
  Ui()->ShowFailUI();
  Frames(1);
  EXPECT_EQ(Popup()->GetComponentsInChildren<FailScreen>().size(), 1u);
}

// "Level" and the number stand centred together under the title, one digit or three.
TEST_F(FailScreenTest, TheLevelLineIsCentredWhateverTheNumber) {
  for (int level : {1, 12, 123}) {
    FailScreen* screen = Open(1, level);
    Frames(1);
    RectTransform* caption = RectTransform::Of(screen->NoArriveUI->Find("Level/Caption"));
    RectTransform* number = RectTransform::Of(screen->Progress->CurrLevelNum2->Object());
    ASSERT_TRUE(caption && number);
    EXPECT_EQ(screen->Progress->CurrLevelNum2->Text, std::to_string(level));
    // The positions are taken as centres, so half the width gives each outer edge. The pair is
    // centred when the edges mirror each other: a left edge at -150 needs a right edge at 150.
    const float left = caption->AnchoredPosition.x - caption->SizeDelta.x / 2;
    const float right = number->AnchoredPosition.x + number->SizeDelta.x / 2;
    EXPECT_NEAR(left, -right, 1) << level;
    EXPECT_LT(caption->AnchoredPosition.x + caption->SizeDelta.x / 2, number->AnchoredPosition.x) << level;
    // Each number needs a fresh game, so the fixture is cycled by hand. SetUp follows so that the
    // framework's own TearDown still has something to close, and no pointer from this pass may be
    // used in the next.
    TearDown();
    SetUp();
  }
}

TEST_F(FailScreenTest, TheCountDownOffersTheDeclineAfterTwoSecondsAndEndsInThePlainMode) {
  FailScreen* screen = Open();
  Frames(1);
  screen->Show(true);
  EXPECT_TRUE(Shown(screen->NodeCountdown));
  EXPECT_TRUE(Shown(screen->BtnRevive));
  EXPECT_FALSE(Shown(screen->BtnRestart));
  EXPECT_EQ(screen->CountdownText->Text, "5");
  EXPECT_FLOAT_EQ(screen->CountdownProgress->FillAmount, 1);
  // Half-second frames, so the count-down sees 2.0 s and 5.0 s exactly.
  const struct {
    // The text is the remaining time rounded up: at 1.5 s, 3.5 s are left and it reads 4; at 2.0 s
    // it reads 3. Both limits are passed only by the frame after them: the decline is still hidden
    // at 2.0 s and shown at 2.5 s, and the count-down still runs at 5.0 s with "0" and gives way
    // at 5.5 s.
    float t;
    const char* text;
    bool noThanks, plain;
  } steps[] = {{0.5f, "5", false, false}, {1.5f, "4", false, false}, {2.0f, "3", false, false},
               {2.5f, "3", true, false},  {4.5f, "1", true, false},  {5.0f, "0", true, false},
               {5.5f, "0", false, true}};
  float t = 0;
  for (const auto& s : steps) {
    // 0.5 is exact in binary, so t meets each row's time without rounding and no frame is run too
    // many.
    while (t < s.t) {
      Engine::Get().Frame(0.5f);
      t += 0.5f;
    }
    SCOPED_TRACE(s.t);
    EXPECT_EQ(Shown(screen->BtnNoThanks), s.noThanks);
    EXPECT_EQ(Shown(screen->BtnRestart), s.plain);
    EXPECT_EQ(Shown(screen->BtnRevive), !s.plain);
    EXPECT_EQ(screen->CountdownRunning(), !s.plain);
    // Once the plain mode is on, the count-down's text no longer matters, so the last row's "0" is
    // not compared.
    if (!s.plain) {
      EXPECT_EQ(screen->CountdownText->Text, s.text);
    }
  }
  EXPECT_NEAR(screen->CountdownProgress->FillAmount, 0, 1e-5f);
}

TEST_F(FailScreenTest, DecliningStopsTheCountDownAndRestartsTheLevelAtOnce) {
  FailScreen* screen = Open(1, 4);
  GamePlay* game = GamePlay::Instance();
  Frames(1);
  screen->Show(true);
  Seconds(2.5f);
  game->SetScore(12);
  SceneObject* level = game->Level->Object();
  Log::ClearCaptured();
  screen->BtnNoThanks->GetComponent<Button>()->OnClick.Invoke();
  EXPECT_FALSE(screen->CountdownRunning());
  // No interstitial is due: no ad is asked for, and the level is built again at once.
  EXPECT_FALSE(Log::CapturedContains(LogLevel::Info, "Play ads"));
  EXPECT_EQ(game->Score(), 0);
  // The old pointer is only compared, never followed, since its object has been replaced.
  EXPECT_NE(game->Level->Object(), level);
  EXPECT_EQ(game->CurrentLevel(), 4);
  Frames(1);
  EXPECT_EQ(FailScreen::Instance(), nullptr);
  EXPECT_TRUE(Ui()->GameScreen->Object()->ActiveSelf());
}

TEST_F(FailScreenTest, WhenAnInterstitialIsDueTheRestartDoesNotWaitForIt) {
  // Static, so the lambda can read it without a capture and sees the later change.
  static int64_t now;
  now = 1'000'000;
  Ads::Clock = [] { return now; };
  GamePlay* game = StartGame(1, 4);
  now += 26'000;  // past the first levels and the pacing interval
  bool due = Ads::Instance()->CanPlayInterstitial(4);
  // Reset before the assertion, which leaves the test at once on failure and would otherwise leave
  // the clock pointing at this test's value.
  Ads::Clock = nullptr;
  ASSERT_TRUE(due);
  Ui()->ShowFailUI();
  FailScreen* screen = FailScreen::Instance();
  SceneObject* level = game->Level->Object();
  Log::ClearCaptured();
  screen->BtnRestart->GetComponent<Button>()->OnClick.Invoke();
  EXPECT_TRUE(Log::CapturedContains(LogLevel::Info, "Play ads"));
  EXPECT_NE(game->Level->Object(), level);
  EXPECT_EQ(game->GameState, GameState::Gaming);
}

TEST_F(FailScreenTest, TheProgressPanelFillsWithinItsRangeAndCutsThePercentage) {
  FailScreen* screen = Open(1, 9);
  GamePlay* game = GamePlay::Instance();
  ProgressUI* panel = screen->Progress.Get();
  const struct {
    float progress;
    const char* line;
    // The text and the bar treat the same progress differently. The percentage is cut, not
    // rounded, and has no limits: 0.999 gives 99% and 1.2 gives 120%. The bar is held to 0..1 and
    // then mapped into ProgressBarRange, so 1.2 fills it just to range.y and -0.5 leaves it at
    // range.x.
    float fill;  // 0..1 of the range
  } cases[] = {{0.999f, "99% completed", 0.999f}, {1.2f, "120% completed", 1}, {-0.5f, "-50% completed", 0}};
  for (const auto& c : cases) {
    game->SetProgress(c.progress);
    panel->RefreshResultUI(false);
    EXPECT_EQ(panel->CompletedText->Text, c.line);
    EXPECT_TRUE(panel->CompletedText->Object()->ActiveSelf());
    EXPECT_FALSE(panel->CleardText->Object()->ActiveSelf());
    Vec2 range = panel->ProgressBarRange;
    EXPECT_NEAR(panel->ProgressBar->FillAmount, range.x + (range.y - range.x) * c.fill, 1e-5f) << c.progress;
  }
  // The cleared state swaps the two captions, so the percentage line must go when the other
  // appears.
  panel->RefreshResultUI(true);
  EXPECT_EQ(panel->CleardText->Text, "Level 9 cleared!");
  EXPECT_FALSE(panel->CompletedText->Object()->ActiveSelf());
  panel->SetLevel(9);
  EXPECT_EQ(panel->NextLevelNum1->Text, "10");
}

TEST_F(FailScreenTest, TheScorePanelShowsTheBadgeInsteadOfTheBestOnANewRecord) {
  FailScreen* screen = Open();
  GamePlay* game = GamePlay::Instance();
  ResultScoreUI* panel = screen->ResultScoreUi.front().Get();
  // The score of 25 stays below the best of 40 in both passes, so the badge can only come from
  // IsNewRecord and not from comparing the two.
  Game::User().BestScore.SetValue(40);
  game->SetScore(25);
  for (bool record : {false, true}) {
    game->IsNewRecord = record;
    panel->Refresh();
    EXPECT_EQ(panel->ScoreText->Text, "25");
    EXPECT_EQ(panel->BestScoreText->Text, "Best score: 40");
    EXPECT_EQ(panel->BestScoreText->Object()->ActiveSelf(), !record);
    EXPECT_EQ(panel->NewRecord->ActiveSelf(), record);
  }
}

}  // namespace
