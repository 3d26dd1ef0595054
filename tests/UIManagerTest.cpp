/*
 * Opens popups through the UI manager and checks how many exist, when they go and what the state
 * dump lists. Destroyed objects stay in the tree until the frame ends, so a test runs Frames(1)
 * before it expects one to be gone. Each test calls StartGame before it touches Ui().
 */
#include <string>

#include "ScreensFixture.h"
#include "platform/Scene.h"
#include "platform/ui/TouchMask.h"
#include "screens/SuccScreen.h"

namespace {

class UIManagerTest : public ScreensFixture {
 protected:
  static int Count(const char* name) {
    int n = 0;
    // Counts direct children by exact name; a popup destroyed earlier in the same frame is still
    // included.
    for (SceneObject* c : Popup()->Children()) n += c->Name() == name;
    return n;
  }
};

TEST_F(UIManagerTest, TheCurrentSuccessScreenOpensOnceTheOlderOneEveryTime) {
  StartGame(0);
  Ui()->ShowSuccScreen();
  Ui()->ShowSuccScreen();
  EXPECT_EQ(Count("SuccScreen"), 1);
  Ui()->ShowSuccOldScreen();
  Ui()->ShowSuccOldScreen();
  EXPECT_EQ(Count("SuccScreenOld"), 2);
}

TEST_F(UIManagerTest, EnteringPlayClosesThePopupsAtTheEndOfTheFrame) {
  StartGame(0);
  Ui()->ShowSuccScreen();
  Frames(1);
  Ui()->ShowGameUI();
  // Destroyed, but still there for the rest of the frame: no second one is opened.
  ASSERT_NE(SuccScreen::Instance(), nullptr);
  Ui()->ShowSuccScreen();
  EXPECT_EQ(Count("SuccScreen"), 1);
  Frames(1);
  EXPECT_EQ(SuccScreen::Instance(), nullptr);
  EXPECT_EQ(Popup()->ChildCount(), 0);
  Ui()->ShowSuccScreen();
  EXPECT_NE(SuccScreen::Instance(), nullptr);
}

TEST_F(UIManagerTest, ASecondManagerRemovesItself) {
  StartGame(1);
  UIManager* first = Ui();
  SceneObject* second = SceneObject::Create("UIManager2");
  second->AddComponent<UIManager>();
  Frames(1);
  // The manager that was there first stays current, and the later one takes its whole object with
  // it.
  EXPECT_EQ(Ui(), first);
  EXPECT_EQ(Scene::Current().Find("UIManager2"), nullptr);
}

TEST_F(UIManagerTest, TheDumpNamesEachOpenScreenAndItsTemplate) {
  StartGame(1);
  Ui()->ShowSuccOldScreen();
  Ui()->ShowSettingScreen();
  nlohmann::json expected = nlohmann::json::parse(
      R"([{"class": "SuccScreen", "template": "SuccScreenOldPrefab"},
          {"class": "SettingScreen", "template": "SettingScreenPrefab"}])");
  EXPECT_EQ(Engine::Get().Dump()["screens"], expected);
  Ui()->ShowGameUI();
  Frames(1);
  EXPECT_EQ(Engine::Get().Dump()["screens"].size(), 1u);  // the settings screen is not a popup
}

// The reward popups come later; until then a won reward level must still lead on.
TEST_F(UIManagerTest, ARewardPopupWithoutItsTemplateStillLeadsToTheNextLevel) {
  GamePlay* game = StartGame(1);
  Game::User().SetLevelNum(2);
  // With no template there is no reward screen to build, so what comes back is a popup whose
  // TouchMask does the leading on.
  Ui()->SkinRewardPrefab = nullptr;
  SceneObject* popup = Ui()->ShowSkinReward();
  ASSERT_NE(popup, nullptr);
  popup->GetComponent<TouchMask>()->OnClick.Invoke();
  // The tap moves on from level 1 at once; only the popup's removal waits for the frame.
  EXPECT_EQ(game->CurrentLevel(), 2);
  Frames(1);
  EXPECT_EQ(Popup()->ChildCount(), 0);
}

}  // namespace
