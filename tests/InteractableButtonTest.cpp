/*
 * Tests the pieces of a level that react to water or to a button: buttons, sliding and animated
 * platforms, and gems. Most tests build a small map, start it with Play, fetch pieces by name with
 * Get and call Interact or the contact handlers directly, then step time with Frames or Seconds.
 * One test lets poured water do the pushing, and the look test reads rendered pixels to check the
 * drawing order. Map positions are in pixels with y downwards; 100 pixels make one world unit, and
 * world y points up.
 */
#include <cstdlib>

#include <gtest/gtest.h>

#include "LevelPieces.h"
#include "gameplay/GameplayPrefabs.h"
#include "gameplay/Gem.h"
#include "gameplay/InterButtonTrigger.h"
#include "gameplay/InteractAnimPlatform.h"
#include "gameplay/InteractPlatform.h"
#include "gameplay/InteractableButton.h"
#include "gameplay/PipeSpawnerSettings.h"
#include "gameplay/Spline.h"
#include "gameplay/WaterPipe.h"
#include "platform/Input.h"
#include "platform/PlatformRuntime.h"
#include "platform/Scene.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/physics/Collision.h"
#include "platform/render/Renderer.h"

using namespace pieces;

namespace {

// Counts the pushes it is given.
class CountingTarget : public InteractableObject {
 public:
  int Pushes = 0;
  void Interact() override { Pushes++; }
};

// Skips roots already marked for destruction, so an effect that has removed itself no longer
// counts even while it is still listed.
int SceneRootsNamed(const std::string& name) {
  int n = 0;
  for (SceneObject* o : Scene::Current().Roots()) n += o->Name() == name && !o->DestroyPending();
  return n;
}

class InteractableButtonTest : public LevelPieces {
 protected:
  InteractableButton* PlayButton() {
    Play(Map({Obj(1, "Button_1", "LevelButton", 440, 1500, 200, 40)}));
    return Get<InteractableButton>("Button_1");
  }
  // Fills in only the other object, which lets a test call OnCollisionEnter without a physics
  // contact.
  static Collision Touch(SceneObject* other) {
    Collision c;
    c.object = other;
    return c;
  }
};

TEST_F(InteractableButtonTest, WaterPushesItOnceAndItsTargetFlashes) {
  m_game->ButtonAnimOnPushPrefab = GameplayPrefabs::ButtonPushFlash();
  InteractableButton* button = PlayButton();
  auto* target = SceneObject::Create("Target")->AddComponent<CountingTarget>();
  target->Object()->SetPosition({3, 4, 0});
  button->interactableObj = target;

  button->OnCollisionEnter(Touch(SceneObject::Create("Stone")));  // not water
  EXPECT_FALSE(button->Pushed());
  WaterParticle* p = Drop({-4, 8});
  button->OnCollisionEnter(Touch(p->Object()));
  EXPECT_TRUE(button->Pushed());
  EXPECT_EQ(target->Pushes, 1);
  // Read before any frame runs: the trigger is set at once, while the animator reaches Pushed only
  // on the next frame.
  EXPECT_TRUE(button->Object()->GetComponent<Animator>()->GetTrigger("PushButton"));
  EXPECT_EQ(SceneRootsNamed("ButtonPushFlash"), 2);
  Frames(1);
  EXPECT_EQ(button->Object()->GetComponent<Animator>()->GetCurrentState(), "Pushed");

  // Neither a second touch nor a direct Push may reach the target again, so its count stays at 1.
  button->OnCollisionEnter(Touch(p->Object()));
  button->Push();
  EXPECT_EQ(target->Pushes, 1);
  Seconds(1.5f);  // the flashes removed themselves
  EXPECT_EQ(SceneRootsNamed("ButtonPushFlash"), 0);
}

TEST_F(InteractableButtonTest, AButtonWithoutATargetIsPushedWithoutAFlash) {
  m_game->ButtonAnimOnPushPrefab = GameplayPrefabs::ButtonPushFlash();
  InteractableButton* button = PlayButton();
  button->Push();
  EXPECT_TRUE(button->Pushed());
  EXPECT_TRUE(button->Object()->GetComponent<Animator>()->GetTrigger("PushButton"));
  EXPECT_EQ(SceneRootsNamed("ButtonPushFlash"), 0);
}

TEST_F(InteractableButtonTest, WaterEnteringTheTriggerAreaPushesTheButtonBelowIt) {
  InteractableButton* button = PlayButton();
  auto* area = button->Object()->Find("Trigger")->GetComponent<InterButtonTrigger>();
  // This stone carries a WaterParticle component and is still refused, so the component alone is
  // not enough; a particle made by Drop is accepted.
  area->OnTriggerEnter(SceneObject::Create("Stone")->AddComponent<WaterParticle>());
  EXPECT_FALSE(button->Pushed());
  area->OnTriggerEnter(Drop({-4, 8}));
  EXPECT_TRUE(button->Pushed());
}

TEST_F(InteractableButtonTest, BlueButtonsFindTheFirstBluePipeByName) {
  // WaterPipe_Blue_2 stands before WaterPipe_Blue_1 in the map and is the one expected, so the
  // first match counts, not the lowest name.
  Play(Map({Pipe(1, "WaterPipe_Red", 100, 300, "Button"), Pipe(2, "WaterPipe_Blue_2", 300, 300, "Button"),
            Pipe(3, "WaterPipe_Blue_1", 500, 300, "Button"), Obj(4, "Button_Blue", "LevelButton", 100, 1500, 100, 40),
            Obj(5, "Button_Green", "LevelButton", 500, 1500, 100, 40)}));
  EXPECT_EQ(Get<InteractableButton>("Button_Blue")->interactableObj.Get(), Get<PipeSpawnerSettings>("WaterPipe_Blue_2"));
  EXPECT_FALSE(Get<InteractableButton>("Button_Green")->interactableObj);
}

TEST_F(InteractableButtonTest, PouredWaterPushesAButtonThatStartsItsPipe) {
  // The tap pipe at x 540 sits above the button, which spans x 440 to 640, so its water falls onto
  // it. The button refers to id 3, a pipe listed after it, so the link must not depend on map
  // order.
  Play(Map({Pipe(1, "First", 540, 1100, "Tap", 30), Obj(2, "Button_1", "LevelButton", 440, 1500, 200, 40,
                                                       {Prop("interactableObj", "object", 3)}),
            Pipe(3, "Second", 900, 300, "Button", 10)}));
  m_game->OnPointerUp({});
  EXPECT_FALSE(Get<WaterPipe>("Second")->IsStartEmit());
  Seconds(1.5f);
  EXPECT_TRUE(Get<InteractableButton>("Button_1")->Pushed());
  EXPECT_TRUE(Get<WaterPipe>("Second")->IsStartEmit());
}

class SplineTest : public LevelPieces {
 protected:
  // A platform at the path's start, the path an L of legs 3 (right) and 4 (down).
  InteractPlatform* PlayPlatform(float animTime) {
    // The 100 by 40 platform at 290, 960 has its centre at 340, 980, exactly where the path
    // starts.
    Play(Map({Obj(1, "Platform", "Platform", 290, 960, 100, 40,
                  {Prop("path", "object", 2), Prop("animTime", "float", animTime)}),
              Polyline(2, "Path", "Path", 340, 980, {{0, 0}, {300, 0}, {300, 400}})}));
    return Get<InteractPlatform>("Platform");
  }
};

TEST_F(SplineTest, ThePlatformSlidesStraightToTheLastNodeAtThePathsSpeed) {
  InteractPlatform* platform = PlayPlatform(2);
  Spline* spline = platform->spline.Get();
  Vec2 start = platform->Object()->Position().XY(), end = spline->nodes.back();
  ASSERT_LT(Vec2::Distance(start, spline->nodes.front()), 1e-4f);
  // Speed comes from the length along the path, 3 + 4 = 7 units over 2 seconds, or 3.5 per second,
  // but the platform takes the straight line of 5 units. It therefore arrives after about 1.43
  // seconds, ahead of animTime and within the 1.7 seconds stepped below.
  platform->Interact();
  EXPECT_FLOAT_EQ(spline->Length, 7);
  EXPECT_FLOAT_EQ(spline->speed, 3.5f);
  Seconds(0.5f);
  Vec2 at = platform->Object()->Position().XY();
  EXPECT_NEAR(Vec2::Distance(start, at), 3.5f * 0.5f, 0.08f);
  // On the straight line from start to end.
  Vec2 d = end - start, v = at - start;
  // The cross product of the whole move and the move so far is zero only when the two are
  // parallel.
  EXPECT_NEAR(d.x * v.y - d.y * v.x, 0, 1e-3);
  Seconds(1.2f);
  EXPECT_LT(Vec2::Distance(platform->Object()->Position().XY(), end), 1e-4f);
  EXPECT_FALSE(spline->Moving());
}

TEST_F(SplineTest, AZeroTimeSlideArrivesOnTheNextStepAndAnEmptyPathStaysPut) {
  InteractPlatform* platform = PlayPlatform(0);
  Spline* spline = platform->spline.Get();
  platform->Interact();
  // An animTime of 0 is replaced by 0.0001, which avoids dividing by zero and gives a speed of
  // about 70000, enough to cover the path in one step.
  EXPECT_NEAR(spline->speed, 7 / 0.0001f, 1);
  Frames(2);
  EXPECT_LT(Vec2::Distance(platform->Object()->Position().XY(), spline->nodes.back()), 1e-4f);

  spline->nodes.clear();
  Vec3 before = platform->Object()->Position();
  platform->Interact();
  Frames(3);
  EXPECT_EQ(platform->Object()->Position().XY(), before.XY());
}

class InteractAnimPlatformTest : public LevelPieces {};

TEST_F(InteractAnimPlatformTest, ItsClipMovesIt) {
  Play(Map({Obj(1, "Lift", "AnimPlatform", 290, 960, 100, 40,
                {Prop("moveX", "float", 200), Prop("moveY", "float", -100), Prop("animTime", "float", 0.5f)})}));
  auto* platform = Get<InteractAnimPlatform>("Lift");
  Vec3 start = platform->Object()->Position();
  Seconds(1);
  EXPECT_EQ(platform->Object()->Position().XY(), start.XY());  // waits for its button
  // Cleared so that the check below proves Interact itself picks the first clip.
  platform->anim->DefaultClip.clear();
  platform->Interact();
  EXPECT_EQ(platform->anim->DefaultClip, platform->anim->Clips.front());
  Seconds(0.7f);
  Vec3 end = platform->Object()->Position();
  // 200 pixels right become 2 units, and a moveY of -100, upwards on the map, becomes +1 in world
  // y.
  EXPECT_NEAR(end.x - start.x, 2, 1e-3);
  EXPECT_NEAR(end.y - start.y, 1, 1e-3);

  platform->anim->Clips.clear();  // no clips: nothing to play
  platform->Interact();
}

// A platform that slides is drawn between the two kinds of ground: over the dirt, so it shows in a channel
// dug round it, and under the rock, so that where its path runs into rock it slides in behind the rock
// instead of across its face.
class SlidingPlatformLookTest : public LevelPieces {
 protected:
  // The runtime must be up before the level fixture uses it, and TearDown undoes the two in
  // reverse order. Reading pixels needs its renderer.
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(PlatformRuntime::Start(true, error)) << error;
    LevelPieces::SetUp();
  }
  void TearDown() override {
    LevelPieces::TearDown();
    PlatformRuntime::Shutdown();
  }
  // The shown pixel at a map point.
  static Rgba AtMapPoint(Vec2 px) {
    // The camera answers in reference-size coordinates, so the point is scaled to the real output
    // size before the pixel is read.
    const Vec2 ref = Camera::Main()->WorldToScreenPoint(LevelMap::MapToWorld(px));
    const Vec2 out = Renderer::Get().OutputSize();
    return Renderer::Get().ReadPixel(int(ref.x * out.x / kReferenceWidth), int(ref.y * out.y / kReferenceHeight));
  }
  // The polygon is relative to the object's position: x 0 covers 0 to 540 and x 540 covers 540 to
  // 1080, both from y 800 to 1200.
  static json GroundHalf(int id, const char* type, float x) {
    json o = Obj(id, type, type, x, 800, 0, 0);
    o["polygon"] = json::array({{{"x", 0}, {"y", 0}}, {{"x", 540}, {"y", 0}}, {{"x", 540}, {"y", 400}}, {{"x", 0}, {"y", 400}}});
    return o;
  }
};

// Adds up the red, green and blue differences and allows 6 in total, so slight rendering
// differences pass; alpha is ignored.
bool PlatformLookSame(Rgba a, Rgba b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) <= 6; }

TEST_F(SlidingPlatformLookTest, ItShowsOverDirtAndGoesBehindRock) {
  // Dirt on the left half, rock on the right, and the platform lying across the line between them.
  const json dirt = GroundHalf(1, "Dirt", 0), rock = GroundHalf(2, "Rock", 540);
  // The platform in both cases spans x 340 to 740 and y 980 to 1020, so both points lie inside it,
  // 100 pixels either side of the line at 540.
  const Vec2 overDirt{440, 1000}, overRock{640, 1000};
  Play(Map({dirt, rock}));
  Frames(2);
  // Reference colours of the bare ground, taken before a platform is added, for the comparisons in
  // the loop.
  const Rgba dirtAlone = AtMapPoint(overDirt), rockAlone = AtMapPoint(overRock);
  struct Case {
    const char* what;
    std::vector<json> pieces;
  } cases[] = {
      {"a platform on a path",
       {Obj(3, "Slider", "Platform", 340, 980, 400, 40, {Prop("path", "object", 4)}),
        Polyline(4, "Path", "Path", 540, 1000, {{0, 0}, {-300, 0}})}},
      {"an AnimPlatform that moves", {Obj(3, "Slider", "AnimPlatform", 340, 980, 400, 40, {Prop("moveX", "float", -300)})}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<json> objects = {dirt, rock};
    objects.insert(objects.end(), c.pieces.begin(), c.pieces.end());
    Play(Map(objects));
    Frames(2);
    EXPECT_FALSE(PlatformLookSame(AtMapPoint(overDirt), dirtAlone)) << "over the dirt the platform shows";
    EXPECT_TRUE(PlatformLookSame(AtMapPoint(overRock), rockAlone)) << "behind the rock it is hidden";
  }
}

class GemTest : public LevelPieces {};

TEST_F(GemTest, OnlyWaterCollectsAGemAndOnlyOnce) {
  m_game->LevelData.Bonus = true;
  Play(Map({Obj(1, "Gem", "Gem", 500, 900, 60, 60, {Prop("Coins", "int", 15)})}));
  auto* gem = Get<Gem>("Gem");
  ASSERT_EQ(gem->GetFxs.size(), 1u);
  EXPECT_FALSE(gem->GetFxs[0]->IsPlaying());
  EXPECT_TRUE(gem->IsInvoking("PlayIdleAnim"));

  gem->OnTriggerEnter(SceneObject::Create("Stone")->AddComponent<WaterParticle>());
  EXPECT_FALSE(gem->IsGot());
  EXPECT_EQ(m_game->CoinsGet, 0);

  WaterParticle* p = Drop({-4, 8});
  gem->OnTriggerEnter(p);
  // The same particle is reported again after collecting; the total must stay at 15, not reach 30.
  gem->OnTriggerStay(p);
  EXPECT_TRUE(gem->IsGot());
  EXPECT_EQ(m_game->CoinsGet, 15);
  EXPECT_FALSE(gem->IsInvoking("PlayIdleAnim"));
  EXPECT_EQ(gem->Anim->GetCurrentState(), "Get");
  EXPECT_TRUE(gem->GetFxs[0]->IsPlaying());
  // The sprite is switched off after the Get animation has had time to play, while the gem object
  // itself is still there to be queried.
  Seconds(0.5f);
  EXPECT_FALSE(gem->Object()->Find("Sprite")->ActiveSelf());
}

}  // namespace
