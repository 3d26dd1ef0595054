/*
 * Plays small levels to check how water pipes start and stop, how a tower holds its pipe open, and
 * how entrances carry drops to exits. A test lays out a map with Play, fetches components by
 * object name, then releases the pointer, pushes a button or places drops by hand. It reads the
 * result from the pipe, its WaterSpawner or the particles. Winning back a lost level matters
 * throughout: a loss holds the water, and Revive decides which pipes pour again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "LevelPieces.h"
#include "gameplay/InteractableButton.h"
#include "gameplay/PipeEnterPoint.h"
#include "gameplay/PipeExitPoint.h"
#include "gameplay/PipeSpawnerSettings.h"
#include "gameplay/WaterDrop.h"
#include "gameplay/WaterPipe.h"
#include "gameplay/WaterTowerSpawnButton.h"
#include "platform/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiModule.h"
#include "platform/water/WaterSpawner.h"
#include "screens/TouchPad.h"

using namespace pieces;

namespace {

class WaterPipeTest : public LevelPieces {};

TEST_F(WaterPipeTest, ReleasesAndButtonsStartAPipeByItsRule) {
  // The two flags are the state after each step, not what that step did: a pipe started by the
  // release is still started at the button check. Only the "Button" row shows a start by the
  // button itself, and "Hold" refuses both.
  struct Case { const char* rule; bool onRelease, onButton; };
  for (Case c : {Case{"Cut", true, true}, Case{"Tap", true, true}, Case{"Hold", false, false},
                 Case{"AutoHold", true, true}, Case{"AutoOnPlay", true, true}, Case{"Button", false, true}}) {
    // The button's interactableObj property holds the pipe's object id, 1.
    Play(Map({Pipe(1, "WaterPipe_1", 540, 300, c.rule),
              Obj(2, "Button_1", "LevelButton", 100, 1500, 100, 40, {Prop("interactableObj", "object", 1)})}));
    auto* pipe = Get<WaterPipe>("WaterPipe_1");
    m_game->OnPointerUp({});
    EXPECT_EQ(pipe->IsStartEmit(), c.onRelease) << c.rule;
    Get<InteractableButton>("Button_1")->Push();
    EXPECT_EQ(pipe->IsStartEmit(), c.onButton) << c.rule;
    EXPECT_EQ(pipe->WaterSpawner->IsSpawning(), c.onButton) << c.rule;
  }
}

// Water still in flight when the level is lost may push a level button: its pipe waits for a revive.
TEST_F(WaterPipeTest, AButtonPushedWhileTheLevelIsLostStartsItsPipeOnlyWithTheRevive) {
  Play(Map({Pipe(1, "WaterPipe_1", 540, 300, "Button"),
            Obj(2, "Button_1", "LevelButton", 100, 1500, 100, 40, {Prop("interactableObj", "object", 1)})}));
  auto* pipe = Get<WaterPipe>("WaterPipe_1");
  m_game->GameFail();
  // The push is remembered but not acted on: five frames pass dry, then Revive starts the spawner
  // at once, with no frame in between.
  Get<InteractableButton>("Button_1")->Push();
  Frames(5);
  EXPECT_FALSE(pipe->WaterSpawner->IsSpawning());
  m_game->Revive();
  EXPECT_TRUE(pipe->WaterSpawner->IsSpawning());
}

TEST_F(WaterPipeTest, ASecondReleaseLeavesThePourAlone) {
  Play(Map({Pipe(1, "WaterPipe_1", 540, 300, "Tap", 200)}));
  auto* spawner = Find("WaterPipe_1")->GetComponent<WaterSpawner>();
  m_game->OnPointerUp({});
  Frames(20);
  // The pour must still be under way at the second release, or the count could not grow in the one
  // frame that follows.
  int poured = spawner->SpawnedCount();
  ASSERT_GT(poured, 0);
  m_game->OnPointerUp({});
  Frames(1);
  EXPECT_GT(spawner->SpawnedCount(), poured);  // a restart would count from 0 again
}

TEST_F(WaterPipeTest, ThePipeHandsItsSettingsToTheSpawnerAndItsDropsCanTravel) {
  Play(Map({Point(1, "WaterPipe_1", "WaterPipe", 540, 300,
                  {Prop("LifeTime", "float", 7), Prop("initSpeed", "float", 2), Prop("Count", "int", 5)})}));
  auto* spawner = Find("WaterPipe_1")->GetComponent<WaterSpawner>();
  EXPECT_FLOAT_EQ(spawner->LifeTime, 7);
  EXPECT_FLOAT_EQ(spawner->InitSpeed, 2);
  m_game->OnPointerUp({});
  Frames(10);
  ASSERT_EQ(WaterSystem::Get()->ActiveCount(), 5);
  for (WaterParticle* p : WaterSystem::Get()->Particles()) {
    // The link runs both ways: the particle's object carries a WaterDrop, and its rb is that same
    // particle. An entrance leaves a particle without a WaterDrop where it is.
    auto* drop = p->Object()->GetComponent<WaterDrop>();
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(drop->rb.Get(), p);
  }
}

// A level with one Hold pipe and a tower whose pipe property names it by id 1. Play has to come
// before the lookups, which need the level's objects and its camera.
class WaterTowerSpawnButtonTest : public LevelPieces {
 protected:
  void SetUp() override {
    LevelPieces::SetUp();
    Play(Map({Point(1, "Tower pipe", "WaterPipe", 540, 500, {Prop("inputSpawnType", "string", "Hold")}),
              Obj(2, "Tower", "WaterTower", 440, 700, 200, 300, {Prop("pipe", "object", 1)})}));
    m_pipe = Get<WaterPipe>("Tower pipe");
    // Pointer events are in screen coordinates, so the tower's world position goes through the
    // main camera.
    m_onTower = Camera::Main()->WorldToScreenPoint(Find("Tower")->Position().XY());
  }
  static void Pointer(PointerPhase phase, Vec2 at) {
    Input::Push({phase, at});
    // A pushed event is only queued; a frame has to run before the game reacts to it.
    Frames(1);
  }
  WaterPipe* m_pipe = nullptr;
  Vec2 m_onTower;
};

TEST_F(WaterTowerSpawnButtonTest, TheTowerPoursOnlyWhileHeld) {
  m_game->OnPointerUp({});  // a release elsewhere does not start a Hold pipe
  EXPECT_FALSE(m_pipe->IsStartEmit());
  // This point is off the tower, so a press on its own is not enough.
  Pointer(PointerPhase::Down, {100, 100});
  EXPECT_FALSE(m_pipe->IsStartEmit());
  Pointer(PointerPhase::Up, {100, 100});

  // The second round shows that a pipe stopped by letting go can be started again.
  for (int press = 0; press < 2; press++) {
    Pointer(PointerPhase::Down, m_onTower);
    EXPECT_TRUE(m_pipe->IsStartEmit()) << press;
    Frames(10);
    EXPECT_TRUE(m_pipe->WaterSpawner->IsSpawning()) << press;
    Pointer(PointerPhase::Up, m_onTower + Vec2{300, 0});  // wherever the finger lifts
    EXPECT_FALSE(m_pipe->IsStartEmit()) << press;
    EXPECT_FALSE(m_pipe->WaterSpawner->IsSpawning()) << press;
  }
}

// The tower hears only the presses the interface hands to the game: one on a popup's backdrop over it
// (the fail screen, the pause) is the popup's, and a lost level takes none.
TEST_F(WaterTowerSpawnButtonTest, APressThePopupTakesDoesNotReachTheTower) {
  UiModule::Install();
  // The destructor removes the interface module however the test ends, so the next one does not
  // start with it installed.
  struct UiInstalled {
    ~UiInstalled() { UiModule::Uninstall(); }
  } ui;
  Canvas* canvas = Canvas::Create("Canvas");
  RectTransform* pad = RectTransform::Create("TouchPad", canvas->Object());
  pad->Stretch();
  pad->Object()->AddComponent<TouchPad>();
  // Made after the pad under the same canvas, the backdrop lies in front of it; both fill the
  // canvas, so it takes the press wherever the tower is.
  RectTransform* backdrop = RectTransform::Create("Popup", canvas->Object());
  backdrop->Stretch();
  backdrop->Object()->AddComponent<UiImage>();
  Frames(1);
  // In turn: the backdrop takes the press, the pad passes it on, and the lost level refuses it.
  // The failed case must stay last, because nothing here revives the level afterwards.
  const struct {
    bool popup, failed, pours;
  } cases[] = {{true, false, false}, {false, false, true}, {false, true, false}};
  for (const auto& c : cases) {
    backdrop->Object()->SetActive(c.popup);
    if (c.failed) m_game->GameFail();
    Pointer(PointerPhase::Down, m_onTower);
    EXPECT_EQ(m_pipe->IsStartEmit(), c.pours) << c.popup << c.failed;
    Pointer(PointerPhase::Up, m_onTower);
  }
}

// Held when the level is lost, the tower stops; let go of behind the fail screen, a revive does not set
// it pouring again.
TEST_F(WaterTowerSpawnButtonTest, ATowerLetGoOfWhileTheLevelIsLostStaysStoppedAfterARevive) {
  Pointer(PointerPhase::Down, m_onTower);
  Frames(5);
  m_game->GameFail();
  EXPECT_FALSE(m_pipe->WaterSpawner->IsSpawning());
  // The lift has to be noted even though the level is lost; otherwise Revive would find the tower
  // still held and resume the pour.
  Pointer(PointerPhase::Up, m_onTower);
  m_game->Revive();
  Frames(5);
  EXPECT_FALSE(m_pipe->WaterSpawner->IsSpawning());
}

// An entrance with three exits, used in the order its exitPipes property lists them. Out_1 alone
// is turned and has its own exitVelocity, so a drop sent with another exit's direction or speed
// stands out.
class PipeEnterPointTest : public LevelPieces {
 protected:
  void SetUp() override {
    LevelPieces::SetUp();
    json turned = Point(3, "Out_1", "PipeExit", 540, 900, {Prop("exitVelocity", "float", 5)});
    turned["rotation"] = 90;  // clockwise in the map: water leaves to the left
    Play(Map({Pipe(1, "WaterPipe_1", 200, 300, "Tap", 30),
              Obj(2, "In", "PipeEntrance", 100, 800, 200, 60, {Prop("exitPipes", "string", "Out_0, Out_1, Out_2")}),
              Point(4, "Out_0", "PipeExit", 800, 600), turned, Point(5, "Out_2", "PipeExit", 900, 1200)}));
    m_entrance = Get<PipeEnterPoint>("In");
  }
  Vec2 ExitAt(int i) const { return Find("Out_" + std::to_string(i))->Position().XY(); }
  PipeEnterPoint* m_entrance = nullptr;
};

TEST_F(PipeEnterPointTest, DropsLeaveByTheExitsInTurnAlongEachExitsDown) {
  // Three exits and four drops: the fourth shows the turn wrapping round to the first exit.
  const int order[] = {0, 1, 2, 0};
  for (int expected : order) {
    WaterParticle* p = Drop({-4, 8});
    WaterDrop::Attach(p);
    m_entrance->Exit(p->Object());
    // The fourth finds the first still in the mouth and takes the place beside it.
    EXPECT_LT(Vec2::Distance(p->Position(), ExitAt(expected)), expected == 0 ? 2.1f * p->Radius : 1e-4f) << expected;
    // Down is (0, -1); turned 90 degrees clockwise it becomes (-1, 0), and an exitVelocity of 5
    // makes that (-5, 0).
    if (expected == 1) {
      EXPECT_NEAR(p->Velocity().x, -5, 1e-4);
      EXPECT_NEAR(p->Velocity().y, 0, 1e-4);
    } else {
      // Exits with no exitVelocity in the map send the drop down at 4.
      EXPECT_NEAR(p->Velocity().y, -4, 1e-4);
    }
  }
}

TEST_F(PipeEnterPointTest, DropsArrivingTogetherLeaveTheExitDownwardsWithoutBurstingApart) {
  // An exit above its entrance: a whole stream reaches the entrance within a few steps.
  m_entrance->exitPipes = {m_entrance->exitPipes.front()};
  const Vec2 mouth = ExitAt(0);
  std::vector<WaterParticle*> carried;
  // No frame runs inside this loop, so each later drop finds the earlier ones still at the exit.
  for (int i = 0; i < 30; ++i) {
    WaterParticle* p = Drop({-4, 8});
    WaterDrop::Attach(p);
    m_entrance->Exit(p->Object());
    carried.push_back(p);
  }
  // Centres closer than two radii mean overlapping drops, which the solver would push apart with
  // force. Checked for every pair before the first step.
  for (size_t i = 0; i < carried.size(); ++i)
    for (size_t j = i + 1; j < carried.size(); ++j)
      ASSERT_GE(Vec2::Distance(carried[i]->Position(), carried[j]->Position()), 2 * carried[i]->Radius) << i << " " << j;
  for (int frame = 0; frame < 30; ++frame) {
    Frames(1);
    for (WaterParticle* p : carried) {
      // A drop may leave the simulation during these frames, and its speed and place then no
      // longer count.
      if (!p->Simulated()) continue;
      ASSERT_LE(p->Velocity().y, 0.5f) << "frame " << frame;  // nothing is thrown up
      ASSERT_LT(std::abs(p->Position().x - mouth.x), 0.6f) << "frame " << frame;  // nor far aside
    }
  }
}

TEST_F(PipeEnterPointTest, WithoutADropOrWithoutExitsNothingMoves) {
  WaterParticle* bare = Drop({-4, 8});  // no WaterDrop
  m_entrance->Exit(bare->Object());
  EXPECT_EQ(bare->Position(), Vec2(-4, 8));
  // A refused particle does not use up an exit's turn.
  EXPECT_EQ(m_entrance->LastExitIdx(), 0);

  // With an empty list there is no exit to pick, so even a proper drop has to stay put.
  m_entrance->exitPipes.clear();
  WaterParticle* p = Drop({-4, 8});
  WaterDrop::Attach(p);
  m_entrance->Exit(p->Object());
  EXPECT_EQ(p->Position(), Vec2(-4, 8));
}

TEST_F(PipeEnterPointTest, PouredWaterComesOutOfTheExits) {
  // Nothing calls Exit here: the poured drops have to reach the entrance and be carried by
  // touching it.
  m_game->OnPointerUp({});
  Seconds(1.5f);
  int carried = 0;  // the exits are far right of the pipe and its entrance
  for (WaterParticle* p : WaterSystem::Get()->Particles()) carried += p->Position().x > 1.5f;
  EXPECT_GE(carried, 10);
}

}  // namespace
