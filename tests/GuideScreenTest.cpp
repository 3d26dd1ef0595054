#include "ScreensFixture.h"
#include "gameplay/DigGuide.h"
#include "gameplay/LayerPrefab.h"
#include "gameplay/WaterPipe.h"
#include "platform/water/WaterSpawner.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/terrain/DragStamp.h"
#include "platform/ui/RectTransform.h"
#include "screens/GameScreen.h"
#include "screens/GuideScreen.h"

namespace {

class GuideScreenTest : public ScreensFixture {
 protected:
  GuideScreen* Open() {
    StartGame(1);
    Ui()->ShowGuideScreen();
    Frames(1);
    return Popup()->GetComponentInChildren<GuideScreen>();
  }
  static bool Shown(GuideScreen* s, const char* path) {
    SceneObject* o = s->Guide ? s->Guide->Find(path) : nullptr;
    return o && o->ActiveInHierarchy();
  }
};

TEST_F(GuideScreenTest, ATouchDigsAsOnTheTouchSurfaceAndLeadsToStepTwo) {
  GuideScreen* guide = Open();
  ASSERT_NE(guide, nullptr);
  ASSERT_TRUE(guide->Guide);
  EXPECT_TRUE(Shown(guide, "Step1/finger"));
  EXPECT_FALSE(Shown(guide, "Step2"));
  GamePlay* game = GamePlay::Instance();
  // Level 1's own dig guide stands aside: one finger shows the first stroke.
  EXPECT_TRUE(game->Level->Object()->GetComponentsInChildren<DigGuide>().empty());
  int stamps = game->DragToSlice->StampCount();

  Input::Push({PointerPhase::Down, {540, 900}});
  Frames(1);
  for (int i = 1; i <= 10; i++) {
    Input::Push({PointerPhase::Move, {540, 900.0f + 20 * float(i)}});
    Frames(1);
  }
  EXPECT_FALSE(Shown(guide, "Step1/finger"));
  EXPECT_GT(game->DragToSlice->StampCount(), stamps);  // it dug
  Input::Push({PointerPhase::Up, {540, 1100}});
  Frames(1);
  bool pouring = false;  // and the lift let the water go
  for (auto& pipe : game->Level->WaterPipes) pouring |= pipe && pipe->WaterSpawner && pipe->WaterSpawner->IsSpawning();
  EXPECT_TRUE(pouring);
  EXPECT_EQ(guide->Step(), 1);
  Seconds(0.25f);
  EXPECT_FALSE(Shown(guide, "Step1"));
  EXPECT_TRUE(Shown(guide, "Step2/finger"));
  Input::Push({PointerPhase::Down, {540, 900}});
  Frames(1);
  EXPECT_FALSE(Shown(guide, "Step2/finger"));
}

// The guide covers the whole screen to hand touches to the level, but the game screen's own buttons
// stay pressable under it: its second step points at the retry button.
TEST_F(GuideScreenTest, TheGameScreensButtonsWorkUnderIt) {
  ASSERT_NE(Open(), nullptr);
  auto tap = [](const char* path) {
    SceneObject* button = Ui()->GameScreen->Object()->Find(path);
    EXPECT_NE(button, nullptr) << path;
    if (!button) return;
    Vec2 at = RectTransform::Of(button)->ScreenCenter();
    Input::Push({PointerPhase::Down, at});
    Frames(1);
    Input::Push({PointerPhase::Up, at});
    Frames(2);
  };
  tap("TopRight/Retry");
  EXPECT_EQ(GamePlay::Instance()->ResetCount, 1);
  EXPECT_EQ(GuideScreen::Instance(), nullptr);  // the restart closed it with the other popups

  Ui()->ShowGuideScreen();
  Frames(1);
  tap("Setting");
  EXPECT_NE(Ui()->Top->Find("SettingScreen"), nullptr);
}

TEST_F(GuideScreenTest, TheOverlayGoesWithTheScreen) {
  GuideScreen* guide = Open();
  Ref<SceneObject> overlay = guide->Guide;
  ASSERT_TRUE(overlay);
  EXPECT_EQ(overlay->Parent(), nullptr);  // not under the screen
  Ui()->ShowGameUI();
  Frames(1);
  EXPECT_FALSE(overlay);
  EXPECT_EQ(GuideScreen::Instance(), nullptr);
}

}  // namespace
