/*
 * Runs the game's own debug options through console script commands and checks what they do to the
 * stored preferences, the level in play and the screens on show; a second suite covers the
 * screenshot component. Scripts run in the test's process, so a test can look at live objects
 * between them. Several options act in two steps: the store changes at once, the level only at the
 * next Restart. The screenshot tests start the platform because they read back a rendered picture.
 */
#include <filesystem>
#include <string>

#include "ScreensFixture.h"
#include "data/AttrName.h"
#include "device/SROptions.h"
#include "device/screenshot.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/PlatformRuntime.h"
#include "platform/SceneObject.h"
#include "platform/ScriptRunner.h"
#include "platform/debug/DebugConsole.h"
#include "platform/render/Renderer.h"
#include "screens/FailScreen.h"
#include "screens/GuideScreen.h"

namespace {

class DebugOptionsTest : public ScreensFixture {
 protected:
  // Runs a script in this process; returns its exit code.
  static int Run(const std::string& text) {
    // Parsing happens outside the try, so a malformed script throws out of Run, while a step that
    // fails while running comes back as its exit code.
    ScriptRunner runner(ScriptRunner::Parse(text, "s"), "s");
    try {
      while (runner.BeforeFrame()) Frames(1);
    } catch (const ScriptFailure& f) {
      return f.code;
    }
    return runner.ExitCode();
  }
};

TEST_F(DebugOptionsTest, TheConsoleListsTheOptionsByCategory) {
  StartGame(0);
  EXPECT_EQ(DebugConsole::Options(), SROptions::Current());
  auto categories = DebugConsole::Categories();
  // Looks only for presence, so further categories or another order do not break the test.
  for (const char* c : {"Utilities", "关卡", "关卡号", "Screens"})
    EXPECT_NE(std::find(categories.begin(), categories.end(), c), categories.end()) << c;
}

TEST_F(DebugOptionsTest, AForcedGroupIsSavedAtOnceAndTheNextLevelFollowsIt) {
  GamePlay* game = StartGame(0);
  EXPECT_EQ(game->GroupLetter(), "A");
  EXPECT_EQ(Run("console press 关卡 LevelsB\n"), 0);
  // The default of -1 tells a missing key from a stored group. LevelsB stores 1 and LevelsC stores
  // 2.
  EXPECT_EQ(PrefStore::GetInt(AttrName::ABLevel, -1), 1);
  EXPECT_EQ(game->LevelDatas, &game->LevelDatasA);  // the level on show stays
  game->Restart();
  // Compares addresses, not contents: the level must point at the group's own data.
  EXPECT_EQ(game->LevelDatas, &game->LevelDatasB);
  EXPECT_EQ(Run("console press 关卡 LevelsC\n"), 0);
  EXPECT_EQ(PrefStore::GetInt(AttrName::ABLevel, -1), 2);
}

TEST_F(DebugOptionsTest, TheLevelNumberIsStoredAtOnceAndANumberBelowOneIsRefused) {
  // Starts on level 2, so the stored 7 can be told from the level still being played.
  GamePlay* game = StartGame(1, 2);
  EXPECT_EQ(Run("console set 关卡号 LevelNum 7\n"), 0);
  EXPECT_EQ(DebugConsole::FieldValue("关卡号", "LevelNum"), 7);
  EXPECT_EQ(PrefStore::GetInt(AttrName::LevelNum), 7);
  EXPECT_EQ(game->CurrentLevel(), 2);
  // The refusal is a warning, not a script failure: the exit code is 0 and the stored number stays
  // 7.
  EXPECT_EQ(Run("console set 关卡号 LevelNum 0\n"), 0);
  EXPECT_EQ(Game::User().LevelNum(), 7);
  EXPECT_TRUE(Log::CapturedContains(LogLevel::Warning, "LevelNum 0 is below 1"));
  game->Restart();
  EXPECT_EQ(game->CurrentLevel(), 7);
  // A name the console does not have fails the script, naming it.
  EXPECT_EQ(Run("console press 关卡 LevelsD\n"), 1);
  // A missing value is caught while parsing, before any step runs.
  EXPECT_THROW(ScriptRunner::Parse("console set 关卡号 LevelNum\n", "s"), ScriptFailure);
}

TEST_F(DebugOptionsTest, ClearingTheStoreWipesEveryKeyAndLeavesWhatIsLoaded) {
  StartGame(2, 5);
  Game::User().Coins.SetValue(30);
  // Without keys beforehand, the empty store below would prove nothing.
  ASSERT_FALSE(PrefStore::Keys().empty());
  SROptions::Current()->ClearPreferences();
  EXPECT_TRUE(PrefStore::Keys().empty());
  // Level 5 and 30 coins live on in the loaded user data, which the wipe does not touch.
  EXPECT_EQ(Game::User().LevelNum(), 5);
  EXPECT_EQ(Game::User().Coins.Value(), 30);
  EXPECT_TRUE(Log::CapturedContains(LogLevel::Info, "Clearing PlayerPrefs"));
}

TEST_F(DebugOptionsTest, TheScreensNoStepOpensOpenFromTheConsole) {
  GamePlay* game = StartGame(1);
  // The display name contains spaces and a comma, so the script puts it in quotes to keep it one
  // argument.
  EXPECT_EQ(Run("console press Screens \"Fail screen, revive\"\n"), 0);
  ASSERT_NE(FailScreen::Instance(), nullptr);
  EXPECT_TRUE(game->LevelFailed());  // lost as the game loses a level: it stands still behind the screen
  // No network serves a revive video on this desktop: the screen offers the restart instead.
  EXPECT_FALSE(FailScreen::Instance()->CountdownRunning());
  EXPECT_FALSE(FailScreen::Instance()->BtnRevive->ActiveSelf());
  EXPECT_TRUE(FailScreen::Instance()->BtnRestart->ActiveSelf());
  EXPECT_FALSE(FailScreen::Instance()->IsArrive);
  // Restarting from the screen clears the lost state, which lets the next press lose the level
  // afresh.
  FailScreen::Instance()->ClickRestart();
  EXPECT_FALSE(game->LevelFailed());
  EXPECT_EQ(Run("frames 1\nconsole press Screens \"Fail screen, score\"\nframes 1\n"), 0);
  ASSERT_NE(FailScreen::Instance(), nullptr);
  EXPECT_TRUE(FailScreen::Instance()->IsArrive);
  EXPECT_TRUE(FailScreen::Instance()->NodeScore->ActiveSelf());
  // The template keeps its own layout.
  EXPECT_FALSE(Ui()->FailScreenPrefab->GetComponent<FailScreen>()->IsArrive);
  // The expect step is part of the script, so a wrong screen class shows up as an exit code other
  // than 0.
  EXPECT_EQ(Run("click ClickRestart\nconsole press Screens Tutorial\nframes 1\nexpect screens.0.class == \"GuideScreen\"\n"), 0);
  // A won level is not lost afterwards.
  game->GameSuccess();
  // The press itself succeeds, but a won level only logs a warning: no fail screen appears and the
  // level does not count as failed.
  EXPECT_EQ(Run("console press Screens \"Fail screen\"\n"), 0);
  EXPECT_EQ(FailScreen::Instance(), nullptr);
  EXPECT_FALSE(game->LevelFailed());
  EXPECT_TRUE(Log::CapturedContains(LogLevel::Warning, "the level is won"));
}

class ScreenshotTest : public EngineFixture {
 protected:
  // The fixture's set-up comes first, then the platform; TearDown goes the other way round, so the
  // fixture cleans up while the platform still runs.
  void SetUp() override {
    EngineFixture::SetUp();
    std::string error;
    ASSERT_TRUE(PlatformRuntime::Start(true, error)) << error;
  }
  void TearDown() override {
    EngineFixture::TearDown();
    PlatformRuntime::Shutdown();
  }
  // Receives the pictures, keeping them out of the component's usual folder.
  ScratchDir m_dir;
};

TEST_F(ScreenshotTest, SpaceSavesTheScreenAtTwiceItsSizeNamedByTheGameTime) {
  auto* shot = SceneObject::Create("Screenshot")->AddComponent<screenshot>();
  shot->Folder = m_dir.Dir();
  // Half a second of game time is what the file name must begin with after shot_. Only that prefix
  // is checked, so more digits may follow.
  Seconds(0.5f);
  Input::PushKey(Key::Space);
  Frames(1);
  ASSERT_FALSE(shot->LastShot().empty());
  std::string name = std::filesystem::path(shot->LastShot()).filename().string();
  EXPECT_TRUE(name.starts_with("shot_0.5")) << name;
  EXPECT_TRUE(name.ends_with(".png")) << name;
  auto image = Image::LoadPng(shot->LastShot());
  ASSERT_TRUE(image.has_value());
  Vec2 out = Renderer::Get().OutputSize();
  // Twice the output size in each direction, so the picture has four times the pixels of the
  // screen.
  EXPECT_EQ(image->Width(), int(out.x) * 2);
  EXPECT_EQ(image->Height(), int(out.y) * 2);
  // The request flag takes one more; nothing is taken without either.
  std::string first = shot->LastShot();
  // Three frames without key or flag must leave the last path unchanged.
  Frames(3);
  EXPECT_EQ(shot->LastShot(), first);
  shot->TakeAShot = true;
  Frames(1);
  // The component clears the flag itself, so one request gives one picture. Game time has moved on
  // since the first, which gives the second another name.
  EXPECT_FALSE(shot->TakeAShot);
  EXPECT_NE(shot->LastShot(), first);
}

}  // namespace
