/*
 * Drives digging from pointer input to terrain: each event goes through the input queue and one
 * engine frame to a DragStamp, which calls its BeforeStamp hook and then cuts the ground. The
 * fixture lays a dirt box left of x = 0 and an indestructible rock box right of it. Tests judge a
 * stroke by probing solid points, by the solid fraction and by the recorded hook calls, and circle
 * casts check that physics sees the same holes. The last test runs an example program instead and
 * sorts its screenshot's pixels by colour.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "RunProgram.h"
#include "ScratchDir.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/terrain/DestructibleCollider.h"
#include "platform/terrain/DestructibleSprite.h"
#include "platform/terrain/DragStamp.h"
#include "platform/terrain/TerrainMask.h"
#include "tests/EngineFixture.h"

namespace {

std::vector<Vec2> DigBox(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

// The default camera: world (0, 0) at the screen's centre, 100 reference pixels per unit, y up.
Vec2 Screen(Vec2 world) { return {540 + world.x * 100, 960 - world.y * 100}; }

class Dig : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    m_oldRoot = Resources::Root();
    Resources::SetRoot(std::string(DOUSE_SOURCE_DIR) + "/Resources");
    PhysicsWorld::Install();
    SceneObject::Create("Camera")->AddComponent<Camera>();
    stamp = SceneObject::Create("Stamp")->AddComponent<DragStamp>();
    stamp->StampRadius = 0.3f;
    // The lambda reads dirt through this at the time of the call, so it can be set before dirt is
    // assigned below, provided no stroke starts earlier.
    stamp->BeforeStamp = [this](Vec3 from, Vec3 to) {
      hooks.push_back({from.XY(), to.XY(), dirt->SolidFraction()});
    };
    // Dirt on the left, rock on the right, touching at x = 0.
    dirt = Ground("Dirt", DigBox(-3, -1, 0, 1), false);
    rock = Ground("Rock", DigBox(0, -1, 3, 1), true);
  }
  void TearDown() override {
    PhysicsWorld::Uninstall();
    // The root is shared by the whole process, so it is put back for the tests that follow.
    Resources::SetRoot(m_oldRoot);
    EngineFixture::TearDown();
  }
  static DestructibleSprite* Ground(const std::string& name, std::vector<Vec2> points, bool rock) {
    auto* g = SceneObject::Create(name)->AddComponent<DestructibleSprite>();
    g->Indestructible = rock;
    g->TextureName = rock ? "rock_b" : "dirt_b";
    g->SetPoints(std::move(points));
    return g;
  }
  // Runs a frame for each event, so one is handled before the next is queued. World (-2.5, 0) goes
  // in as screen (290, 960).
  static void Pointer(PointerPhase phase, Vec2 world) {
    Input::Push({phase, Screen(world)});
    Frames(1);
  }

  struct Hook {
    Vec2 from, to;
    float dirtLeft;  // when the hook ran
  };
  std::vector<Hook> hooks;
  DragStamp* stamp = nullptr;
  DestructibleSprite* dirt = nullptr;
  DestructibleSprite* rock = nullptr;
  std::string m_oldRoot;
};

TEST_F(Dig, StrokeCutsDirtButNotRockAndCallsTheHookBeforeEachCut) {
  Pointer(PointerPhase::Down, {-2.5f, 0});
  // Gives 25 moves, from -2.3 to 2.5; the bound of 2.51 leaves room for the rounding that repeated
  // adding of 0.2f builds up.
  for (float x = -2.3f; x <= 2.51f; x += 0.2f) Pointer(PointerPhase::Move, {x, 0});
  Pointer(PointerPhase::Up, {2.6f, 0});

  for (float x : {-2.5f, -1.5f, -0.5f}) EXPECT_FALSE(dirt->SolidAt({x, 0})) << x;
  EXPECT_TRUE(dirt->SolidAt({-1.5f, 0.6f}));  // beside the stroke
  EXPECT_FLOAT_EQ(rock->SolidFraction(), 1.0f);

  ASSERT_GE(hooks.size(), 10u);
  EXPECT_EQ(hooks.front().from, hooks.front().to);  // the press digs where it lands
  EXPECT_NEAR(hooks.front().from.x, -2.5f, 1e-3f);
  EXPECT_FLOAT_EQ(hooks.front().dirtLeft, 1.0f);  // called before its cut
  EXPECT_NEAR(hooks.back().to.x, 2.6f, 1e-3f);
  for (size_t i = 1; i < hooks.size(); i++) {
    EXPECT_EQ(hooks[i].from, hooks[i - 1].to) << i;  // one unbroken stroke
    // The last segment ends where the finger lifts, here about 0.1 past the last move, so it is
    // exempt from the minimum spacing.
    if (i + 1 < hooks.size()) {
      EXPECT_GE(Vec2::Distance(hooks[i].from, hooks[i].to), stamp->Spacing - 1e-4f) << i;
    }
    // Each cut through dirt lands between its hook and the next one.
    if (hooks[i].to.x < -0.5f) {
      // Hook i runs after cut i - 1, so its fraction must be the lower one. With a radius of 0.3,
      // a cut ending left of -0.5 stays left of -0.2, wholly inside the dirt.
      EXPECT_LT(hooks[i].dirtLeft, hooks[i - 1].dirtLeft) << i;
    }
  }
}

TEST_F(Dig, ClearForgetsTheStrokeAndTheNextPressStartsANewOne) {
  Pointer(PointerPhase::Down, {-2.5f, 0});
  Pointer(PointerPhase::Move, {-2.0f, 0});
  // The pointer is still down here, so the moves that follow must not dig until there is a new
  // press.
  stamp->Clear();
  Pointer(PointerPhase::Move, {-1.0f, 0});
  Pointer(PointerPhase::Up, {-0.5f, 0});
  EXPECT_TRUE(dirt->SolidAt({-1.0f, 0}));
  EXPECT_TRUE(dirt->SolidAt({-0.5f, 0}));

  hooks.clear();
  Pointer(PointerPhase::Down, {-0.5f, 0});
  ASSERT_EQ(hooks.size(), 1u);
  EXPECT_NEAR(hooks[0].from.x, -0.5f, 1e-3f);  // not joined to where the old stroke was
  // This point lies between the old stroke's end at -2.0 and the new press at -0.5, and 0.7 from
  // the press, outside the 0.3 radius. Only a joined stroke would have cut it.
  EXPECT_TRUE(dirt->SolidAt({-1.2f, 0}));
  EXPECT_FALSE(dirt->SolidAt({-0.5f, 0}));
}

TEST_F(Dig, NothingIsDugWhileBlockedOrDisabled) {
  struct Case {
    const char* name;
    std::function<void(DragStamp*)> setUp;
  } cases[] = {
      {"blocked", [](DragStamp* s) { s->Blocked = [] { return true; }; }},
      {"disabled", [](DragStamp* s) { s->Disable(); }},
  };
  for (auto& c : cases) {
    c.setUp(stamp);
    Pointer(PointerPhase::Down, {-2, 0});
    Pointer(PointerPhase::Move, {-1, 0});
    Pointer(PointerPhase::Up, {-1, 0});
    EXPECT_FLOAT_EQ(dirt->SolidFraction(), 1.0f) << c.name;
    EXPECT_TRUE(hooks.empty()) << c.name;
    // Both cases share one fixture, so the stamp is made usable again before the next one. The
    // dirt needs no reset, as each case has just been checked to leave it whole.
    stamp->Blocked = nullptr;
    stamp->Enable();
  }
}

TEST_F(Dig, CastsHitTheGroundThroughItsColliderChildAndPassDugHoles) {
  SceneObject* hitObject = nullptr;
  // Drops a circle of radius 0.1 from y = 3 over a distance of 10 and returns the height of the
  // contact, or -100 for a miss. It also sets hitObject, which the checks after each call read.
  auto cast = [&](float x) {
    auto hit = Physics2D::CircleCast({x, 3}, 0.1f, {0, -1}, 10);
    hitObject = hit ? hit->object : nullptr;
    return hit ? hit->point.y : -100.0f;
  };
  EXPECT_NEAR(cast(-1.5f), 1.0f, 0.06f);
  ASSERT_NE(hitObject, nullptr);
  ASSERT_NE(hitObject->Parent(), nullptr);
  EXPECT_EQ(hitObject->Parent()->GetComponent<DestructibleSprite>(), dirt);
  EXPECT_NEAR(cast(1.5f), 1.0f, 0.06f);
  EXPECT_EQ(hitObject->Parent()->GetComponent<DestructibleSprite>(), rock);

  // A shaft through the dirt: the cast goes through it and finds nothing below.
  ASSERT_TRUE(dirt->Cut({-1.5f, 1.5f}, {-1.5f, -1.5f}, 0.4f));
  // A real contact cannot lie below about y = -7, so anything under -50 can only be the miss
  // value.
  EXPECT_LT(cast(-1.5f), -50.0f);
  EXPECT_NEAR(cast(-2.6f), 1.0f, 0.06f);
}

TEST_F(Dig, DigAndPourExampleScreenshotShowsGroundAndWater) {
  ScratchDir dir;
  const std::string shot = dir.File("dig_and_pour.png");
  ProgramRun run = RunExample("dig_and_pour", {"--headless", "--script",
                                               std::string(DOUSE_SOURCE_DIR) + "/examples/dig_and_pour/demo.txt",
                                               "--screenshot", shot});
  ASSERT_EQ(run.code, 0) << run.err;
  auto image = Image::LoadPng(shot);
  ASSERT_TRUE(image.has_value());
  int water = 0, dirtPixels = 0, other = 0;
  for (int y = 0; y < image->Height(); y++)
    for (int x = 0; x < image->Width(); x++) {
      const Rgba p = image->At(x, y);
      // The order matters, since a pixel counts once. For example (40, 120, 200) is water, with
      // blue 160 over red and 80 over green; (150, 100, 60) is dirt, with red 90 and green 40 over
      // blue; a grey has no such gaps and falls to other.
      if (p.b > p.r + 60 && p.b > p.g + 10) water++;
      else if (p.r > p.b + 40 && p.g > p.b + 10) dirtPixels++;
      else other++;
    }
  const int total = image->Width() * image->Height();
  EXPECT_GT(water, total / 100) << "water";
  EXPECT_GT(dirtPixels, total / 20) << "dirt";
  EXPECT_GT(other, total / 20) << "background and rock";
}

}  // namespace
