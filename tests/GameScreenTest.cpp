#include "ScreensFixture.h"
#include "gameplay/LayerPrefab.h"
#include "platform/anim/Animator.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiText.h"
#include "screens/GameScreen.h"

namespace {

class GameScreenTest : public ScreensFixture {};

TEST_F(GameScreenTest, RetryRebuildsTheLevelAndCountsThePress) {
  GamePlay* game = StartGame(1, 3);
  GameScreen* screen = Ui()->GameScreen.Get();
  EXPECT_EQ(screen->LevelText->Text, "3");
  LayerPrefab* before = game->Level.Get();
  screen->PlayResetNotify();
  EXPECT_EQ(screen->ResetAnim->GetCurrentState(), "Notify");

  Scene::Current().Find("Canvas/GameScreen/Retry")->GetComponent<Button>()->OnClick.Invoke();
  EXPECT_EQ(game->ResetCount, 1);
  EXPECT_NE(game->Level.Get(), before);
  EXPECT_EQ(game->GameState, GameState::Gaming);
  EXPECT_EQ(game->CurrentLevel(), 3);
  EXPECT_TRUE(Log::CapturedContains(LogLevel::Info, "reset game"));
  EXPECT_EQ(screen->ResetAnim->GetCurrentState(), "Retry");
  Seconds(1);
  EXPECT_EQ(screen->ResetAnim->GetCurrentState(), "Idle");
}

}  // namespace
