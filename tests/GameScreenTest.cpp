/*
 * Runs the game screen's buttons against a live level. Each test starts a level with StartGame,
 * invokes the retry button's OnClick or measures its rectangle, then reads the outcome from
 * GamePlay, the screen's animator and the user's level number. A retry rebuilds the level during
 * play but changes nothing once the win is being shown.
 */
#include "ScreensFixture.h"
#include "gameplay/LayerPrefab.h"
#include "platform/anim/Animator.h"
#include "platform/Scene.h"
#include "platform/device/DeviceInfo.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiText.h"
#include "screens/GameScreen.h"

namespace {

class GameScreenTest : public ScreensFixture {};

TEST_F(GameScreenTest, RetryRebuildsTheLevelAndCountsThePress) {
  GamePlay* game = StartGame(1, 3);
  GameScreen* screen = Ui()->GameScreen.Get();
  EXPECT_EQ(screen->LevelText->Text, "3");
  // Kept only to compare addresses: the retry replaces the level, so this pointer must not be
  // dereferenced afterwards.
  LayerPrefab* before = game->Level.Get();
  screen->PlayResetNotify();
  EXPECT_EQ(screen->ResetAnim->GetCurrentState(), "Notify");

  Scene::Current().Find("Canvas/GameScreen/TopRight/Retry")->GetComponent<Button>()->OnClick.Invoke();
  EXPECT_EQ(game->ResetCount, 1);
  EXPECT_NE(game->Level.Get(), before);
  EXPECT_EQ(game->GameState, GameState::Gaming);
  EXPECT_EQ(game->CurrentLevel(), 3);
  EXPECT_TRUE(Log::CapturedContains(LogLevel::Info, "reset game"));
  EXPECT_EQ(screen->ResetAnim->GetCurrentState(), "Retry");
  Seconds(1);
  EXPECT_EQ(screen->ResetAnim->GetCurrentState(), "Idle");
}

TEST_F(GameScreenTest, OnANotchedScreenTheRightHandButtonsMoveDownClearOfTheNotch) {
  const struct {
    int width, height;
    float drop;
  } cases[] = {{1080, 1920, 0}, {1560, 720, 44}, {720, 1560, 44}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    // The size has to be set before StartGame lays the screen out; 0, 0 afterwards drops the
    // override so it can't leak into other tests.
    DeviceInfo::SetHeadlessScreenSize(c.width, c.height);
    StartGame(1);
    DeviceInfo::SetHeadlessScreenSize(0, 0);
    SceneObject* retry = Scene::Current().Find("Canvas/GameScreen/TopRight/Retry");
    SceneObject* setting = Scene::Current().Find("Canvas/GameScreen/Setting");
    ASSERT_NE(retry, nullptr);
    Rect r = RectTransform::Of(retry)->WorldRect();
    Rect s = RectTransform::Of(setting)->WorldRect();
    // The left-hand gear stays; the retry button keeps its size and sits lower by the notch.
    EXPECT_NEAR(r.h, 132, 0.01f);
    EXPECT_NEAR(r.y - s.y, c.drop, 0.01f) << r.y << " " << s.y;
    // Gives each case a fresh fixture. The last SetUp is paired with the TearDown that gtest runs
    // itself.
    TearDown();
    SetUp();
  }
}

TEST_F(GameScreenTest, ARetryInTheSecondsAfterAWinLeavesTheWinAlone) {
  GamePlay* game = StartGame(0, 4);
  game->GameSuccess();
  // One second in, the state is already Result, so the press must not count as a reset.
  Seconds(1);
  Scene::Current().Find("Canvas/GameScreen/TopRight/Retry")->GetComponent<Button>()->OnClick.Invoke();
  EXPECT_EQ(game->ResetCount, 0);
  EXPECT_EQ(game->GameState, GameState::Result);
  Seconds(2.5f);
  // One level on, and the popup over the won level, not over a fresh one.
  EXPECT_EQ(Game::User().LevelNum(), 5);
  EXPECT_EQ(Ui()->LastPopup(), "SuccScreen");
  EXPECT_EQ(game->CurrentLevel(), 4);
}

}  // namespace
