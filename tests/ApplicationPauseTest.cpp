#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/Application.h"
#include "platform/SceneObject.h"
#include "platform/ScriptRunner.h"
#include "platform/Time.h"

namespace {

class PauseProbe : public Component {
 public:
  std::vector<bool> heard;
  void OnApplicationPause(bool paused) override { heard.push_back(paused); }
};

class ApplicationPauseTest : public EngineFixture {};

TEST_F(ApplicationPauseTest, ActiveComponentsHearEachChangeOnce) {
  auto* live = SceneObject::Create("Live")->AddComponent<PauseProbe>();
  SceneObject* off = SceneObject::Create("Off");
  auto* hidden = off->AddComponent<PauseProbe>();
  off->SetActive(false);
  auto* disabled = SceneObject::Create("Disabled")->AddComponent<PauseProbe>();
  disabled->SetEnabled(false);
  std::vector<bool> signalled;
  int id = Application::PauseChanged().Add([&](bool p) { signalled.push_back(p); });
  Frames(1);

  // Focus lost, then minimised: one pause. Restored, then focus back: one resume.
  Application::SetPaused(true, Application::kWindow);
  Application::SetPaused(true, Application::kWindow);
  EXPECT_TRUE(Application::IsPaused());
  Application::SetPaused(false, Application::kWindow);
  Application::SetPaused(false, Application::kWindow);
  EXPECT_FALSE(Application::IsPaused());
  EXPECT_EQ(live->heard, (std::vector<bool>{true, false}));
  EXPECT_EQ(signalled, (std::vector<bool>{true, false}));
  EXPECT_TRUE(hidden->heard.empty());
  EXPECT_TRUE(disabled->heard.empty());
  Application::PauseChanged().Remove(id);
}

TEST_F(ApplicationPauseTest, TheGameResumesWhenTheLastSourceLetsGo) {
  auto* probe = SceneObject::Create("Probe")->AddComponent<PauseProbe>();
  Application::SetPaused(true, "fullscreen-ad");
  Application::SetPaused(true, Application::kWindow);  // the player looks away during the ad
  Application::SetPaused(false, Application::kWindow);  // and back: the ad still covers the game
  EXPECT_TRUE(Application::IsPaused());
  Application::SetPaused(false, "fullscreen-ad");
  EXPECT_FALSE(Application::IsPaused());
  EXPECT_EQ(probe->heard, (std::vector<bool>{true, false}));
}

// Out of sight, as a phone app in the background, the game does not run: no game time, no physics
// step; a scale set meanwhile (a level started) takes effect when it comes back.
TEST_F(ApplicationPauseTest, GameTimeStandsStillWhilePaused) {
  Frames(2);
  const float before = Time::GameTime();
  Application::SetPaused(true, Application::kWindow);
  Time::SetTimeScale(1);
  Frames(30);
  EXPECT_EQ(Time::GameTime(), before);
  EXPECT_EQ(Time::TimeScale(), 0);
  Application::SetPaused(false, Application::kWindow);
  Frames(30);
  EXPECT_NEAR(Time::GameTime() - before, 0.5f, 1e-3f);
  EXPECT_EQ(Time::TimeScale(), 1);
}

TEST_F(ApplicationPauseTest, TheScriptVerbPausesAndResumes) {
  auto* probe = SceneObject::Create("Probe")->AddComponent<PauseProbe>();
  ScriptRunner runner(ScriptRunner::Parse("apppause on\nexpect appPaused == true\napppause off\n", "s"), "s");
  while (runner.BeforeFrame()) Frames(1);
  EXPECT_EQ(runner.ExitCode(), 0);
  EXPECT_EQ(probe->heard, (std::vector<bool>{true, false}));
  EXPECT_THROW(ScriptRunner::Parse("apppause maybe\n", "s"), ScriptFailure);
}

}  // namespace
