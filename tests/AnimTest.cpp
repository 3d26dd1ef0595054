/*
 * Exercises animation from the outside: controllers that switch clips on triggers, single-clip
 * playback, tweens and sequences, path following and particles. Each test builds scene objects,
 * attaches components, advances the engine by frames of a chosen length, then reads back
 * transforms, colours, counts or callbacks. The fixture installs the animation module for each
 * test and afterwards removes it along with the clip and controller caches. Two helpers build the
 * growing clip and the three-state controller that the animator tests share. Many expectations
 * rest on how much time a single frame carries, so the sizes and order of the steps matter.
 */
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/anim/AnimEvents.h"
#include "platform/anim/AnimModule.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationEventReceiver.h"
#include "platform/anim/Animator.h"
#include "platform/anim/PathFollower.h"
#include "platform/anim/Sequence.h"
#include "platform/anim/Tween.h"
#include "platform/fx/ParticlePresets.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/CanvasGroup.h"
#include "tests/EngineFixture.h"

namespace {
class Anim : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    AnimModule::Install();
  }
  void TearDown() override {
    // Undoes SetUp in reverse: the module and caches go while the base fixture is still up, so
    // nothing cached by one test reaches the next.
    AnimModule::Uninstall();
    AnimatorController::ClearCache();
    Clip::ClearCache();
    EngineFixture::TearDown();
  }
  // Runs a single frame of the given length, which lets a test jump past an event or a clip's end
  // in one go.
  static void Step(float seconds) { Engine::Get().Frame(seconds); }
};

struct EventCounter : Component, AnimationEventReceiver {
  std::vector<std::string> names;
  void OnAnimationEvent(const std::string& name) override { names.push_back(name); }
};

// Scale x from 0 to 1 over `length` seconds.
std::shared_ptr<Clip> Grow(const std::string& name, float length, bool loop = false) {
  auto c = std::make_shared<Clip>(name, length, loop);
  // The value rises evenly, so scale x equals the normalized time: halfway through a 0.5 s clip it
  // reads 0.5. Tests use it to read the pose.
  c->Key("", "scale.x", 0, 0).Key("", "scale.x", length, 1);
  return c;
}

// Idle (looping) --Open--> Opening --(exit, Close)--> Closed.
std::shared_ptr<AnimatorController> Popup() {
  auto c = std::make_shared<AnimatorController>();
  c->Name = "TestPopup";
  c->State("Idle", Grow("Idle", 1, true)).State("Opening", Grow("Opening", 0.5f)).State("Closed", nullptr);
  c->OnTrigger("Idle", "Open", "Opening");
  // Close is declared by hand because its transition is built field by field below.
  c->Param("Close", AnimParamType::Trigger);
  AnimTransition close;
  close.From = "Opening";
  close.To = "Closed";
  // Both must hold before Opening is left: the exit time is reached and Close is set. A Close set
  // early waits instead of cutting the clip short.
  close.HasExitTime = true;
  close.Conditions.push_back({"Close", ConditionMode::If, 0});
  c->Transition(close);
  return c;
}
}  // namespace

TEST_F(Anim, PlayingAStateAtNormalizedTimeShowsThatPoseInTheSameCall) {
  SceneObject* o = SceneObject::Create("Popup");
  auto* a = o->AddComponent<Animator>();
  a->SetController(Popup());
  // No frame runs in this test, so Play itself has to apply the pose. The last argument is the
  // normalized time; the second Play moves the state that is already current back from 1 to 0.5.
  a->Play("Opening", 0, 1);
  EXPECT_FLOAT_EQ(o->LocalScale().x, 1);
  EXPECT_EQ(a->GetCurrentState(), "Opening");
  EXPECT_FLOAT_EQ(a->GetNormalizedTime(), 1);
  a->Play("Opening", 0, 0.5f);
  EXPECT_FLOAT_EQ(o->LocalScale().x, 0.5f);
}

// Plays a state on its object's animator from its own creation step, before the animator is enabled.
struct PlaysOnCreation : Component {
  void Awake() override { Object()->GetComponent<Animator>()->Play("Opening", 0, 1); }
};

TEST_F(Anim, AStatePlayedBeforeTheAnimatorIsEnabledSurvivesItsEnable) {
  SceneObject* o = SceneObject::Create("Popup");
  // The object is made inactive before it gets components, so no Awake runs until SetActive(true),
  // when the controller is already in place.
  o->SetActive(false);
  o->AddComponent<PlaysOnCreation>();  // created first when the object activates
  o->AddComponent<Animator>()->SetController(Popup());
  o->SetActive(true);
  EXPECT_EQ(o->GetComponent<Animator>()->GetCurrentState(), "Opening");
  // An enable that restarted the controller would show the start of Idle, with scale 0, instead of
  // the end of Opening.
  EXPECT_FLOAT_EQ(o->LocalScale().x, 1);
}

TEST_F(Anim, TriggerStaysSetUntilATransitionTakesIt) {
  SceneObject* o = SceneObject::Create("Popup");
  auto* a = o->AddComponent<Animator>();
  a->SetController(Popup());

  a->SetTrigger("Open");
  // Set and reset with no frame between them, so no transition ever sees the trigger.
  a->ResetTrigger("Open");
  Frames(3);
  EXPECT_EQ(a->GetCurrentState(), "Idle");

  // No transition out of Idle tests Close: it waits.
  a->SetTrigger("Close");
  Frames(3);
  EXPECT_TRUE(a->GetTrigger("Close"));

  a->SetTrigger("Open");
  Frames(1);
  EXPECT_EQ(a->GetCurrentState(), "Opening");
  EXPECT_FALSE(a->GetTrigger("Open"));
  EXPECT_TRUE(a->GetTrigger("Close"));  // Opening leaves only at its exit time

  // Opening lasts 0.5 s, so 0.6 s carries it past its end, where the waiting Close is taken and
  // cleared.
  Seconds(0.6f);
  EXPECT_EQ(a->GetCurrentState(), "Closed");
  EXPECT_FALSE(a->GetTrigger("Close"));
}

TEST_F(Anim, AnimatorAdvancesOnlyWhenEnabledAndOnItsClock) {
  struct Case {
    AnimatorUpdateMode mode;
    float timeScale;
    bool enabled;
    bool advances;
  };
  const Case cases[] = {
      {AnimatorUpdateMode::Normal, 1, true, true},
      {AnimatorUpdateMode::Normal, 1, false, false},
      {AnimatorUpdateMode::Normal, 0, true, false},
      {AnimatorUpdateMode::UnscaledTime, 0, true, true},
  };
  for (const Case& c : cases) {
    SceneObject* o = SceneObject::Create("Popup");
    auto* a = o->AddComponent<Animator>();
    a->SetController(Popup());
    a->UpdateMode = c.mode;
    a->SetEnabled(c.enabled);
    Time::SetTimeScale(c.timeScale);
    Step(0.25f);
    // Idle lasts 1 s, so an animator that ticks stands near 0.25 after this step and one that does
    // not stays at 0.
    EXPECT_EQ(a->GetNormalizedTime() > 0, c.advances) << "mode " << int(c.mode) << " scale " << c.timeScale;
    // The time scale is global, so it goes back to 1 before the next case.
    Time::SetTimeScale(1);
    SceneObject::Destroy(o);
    Frames(1);
  }
}

TEST_F(Anim, ClipEventIsRaisedOncePerPassEvenWhenAFrameJumpsPastIt) {
  auto clip = std::make_shared<Clip>("Blink", 1, true);
  clip->Event(0.5f, "Blink");
  auto c = std::make_shared<AnimatorController>();
  c->State("Blinking", clip);
  SceneObject* o = SceneObject::Create("Eye");
  auto* counter = o->AddComponent<EventCounter>();
  int subscribed = 0;
  // The event travels by two routes, to the receiver component on the object and to this
  // subscription by object and name. Both must end at four.
  AnimEvents::Subscribe(o, "Blink", [&] { subscribed++; });
  o->AddComponent<Animator>()->SetController(c);

  // Clip time adds up to 0.4, 0.6, 0.9, 1.6 and 3.6 over the steps. The event falls at 0.5, 1.5,
  // 2.5 and 3.5, so the running totals are 0, 1, 1, 2 and 4.
  Step(0.4f);
  EXPECT_EQ(counter->names.size(), 0u);
  Step(0.2f);  // passes 0.5
  EXPECT_EQ(counter->names.size(), 1u);
  Step(0.3f);
  EXPECT_EQ(counter->names.size(), 1u);
  Step(0.7f);  // 1.6: the second pass's 0.5
  EXPECT_EQ(counter->names.size(), 2u);
  Step(2.0f);  // 3.6: one frame over 2.5 and 3.5
  EXPECT_EQ(counter->names.size(), 4u);
  EXPECT_EQ(subscribed, 4);
}

TEST_F(Anim, EventOfAClipThatDoesNotLoopIsRaisedOnce) {
  auto clip = Grow("Fly", 0.8f);
  // The event sits exactly on the clip's end, so a range check that left out the end point would
  // lose it.
  clip->Event(0.8f, "OnCoinFlyEnd");
  SceneObject* o = SceneObject::Create("Coin");
  auto* counter = o->AddComponent<EventCounter>();
  auto* anim = o->AddComponent<Animation>();
  anim->AddClip(clip);
  anim->Play();
  Step(5);  // well past the end in one frame
  Seconds(1);
  EXPECT_EQ(counter->names, std::vector<std::string>{"OnCoinFlyEnd"});
  EXPECT_FALSE(anim->IsPlaying());
  EXPECT_FLOAT_EQ(o->LocalScale().x, 1);
}

TEST_F(Anim, LegacyMoveToNormalizedTimeShowsThePoseAndLeavesItStopped) {
  auto clip = std::make_shared<Clip>("Slide", 2);
  clip->Key("", "position.x", 0, 0).Key("", "position.x", 2, 10);
  SceneObject* o = SceneObject::Create("Platform");
  auto* anim = o->AddComponent<Animation>();
  // Turned off so that only the calls below move the object.
  anim->PlayAutomatically = false;
  anim->AddClip(clip);

  // A quarter of 2 s is 0.5 s, and x runs from 0 to 10 over the clip, hence 2.5.
  anim->MoveToNormalizedTime(0.25f);
  EXPECT_FLOAT_EQ(o->LocalPosition().x, 2.5f);
  EXPECT_FALSE(anim->IsPlaying());
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(o->LocalPosition().x, 2.5f);

  anim->PlayFromStart();
  EXPECT_TRUE(anim->IsPlaying());
  // At scale 0 the rewound clip counts as playing but stays at x = 0. One scaled second out of two
  // then brings it to 5.
  Time::SetTimeScale(0);
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(o->LocalPosition().x, 0);
  Time::SetTimeScale(1);
  Step(1);
  EXPECT_NEAR(o->LocalPosition().x, 5, 1e-4);
}

TEST_F(Anim, ColourAndAlphaReachSpritesAndGroupsThatKnowNothingOfAnimation) {
  SceneObject* popup = SceneObject::Create("Popup");
  auto* group = popup->AddComponent<CanvasGroup>();
  SceneObject* house = SceneObject::Create("House", popup);
  auto* sprite = house->AddComponent<SpriteRenderer>();
  auto clip = std::make_shared<Clip>("Show", 1);
  clip->Key("", "alpha", 0, 0).Key("", "alpha", 1, 1).Key("House", "color.g", 0, 1).Key("House", "color.g", 1, 0.5f);
  // Sampled straight from the clip, with no animator. Halfway, alpha is 0.5 and green, going from
  // 1 to 0.5, is 0.75.
  clip->Sample(popup, 0.5f);
  EXPECT_FLOAT_EQ(group->Alpha, 0.5f);
  EXPECT_FLOAT_EQ(sprite->Color.g, 0.75f);
  EXPECT_FLOAT_EQ(sprite->Color.a, 1);  // the group's alpha, not the sprite's

  // The same call fades whatever the object carries: the sprite's colour alpha on the house, the
  // group's alpha on the popup.
  Tween::Fade(house, 0.2f, 0.5f)->SetEase(Ease::Linear);
  Tween::Fade(popup, 1, 0.5f);
  Seconds(1);
  EXPECT_FLOAT_EQ(sprite->Color.a, 0.2f);
  EXPECT_FLOAT_EQ(group->Alpha, 1);
}

TEST_F(Anim, ScaledTweensFreezeAtTimeScaleZeroUnscaledOnesRun) {
  for (bool unscaled : {false, true}) {
    SceneObject* o = SceneObject::Create("Box");
    // Passing true moves the tween to the unscaled clock. Only whether x has left 0 is checked, so
    // the ease does not matter.
    Tween::Move(o, {10, 0, 0}, 1)->SetUpdate(unscaled);
    Time::SetTimeScale(0);
    Seconds(0.5f);
    EXPECT_EQ(o->Position().x > 0, unscaled) << "unscaled " << unscaled;
    Time::SetTimeScale(1);
    SceneObject::Destroy(o);
    Frames(1);
  }
}

TEST_F(Anim, KillStopsWhereItStandsAndOnCompleteRunsOnce) {
  SceneObject* a = SceneObject::Create("A");
  SceneObject* b = SceneObject::Create("B");
  SceneObject* c = SceneObject::Create("C");
  int doneA = 0, doneB = 0, doneC = 0;
  // Linear ease makes the stopping point exact: 0.5 s of a 1 s move to 10 is x = 5. The other two
  // are checked only at their ends and keep the default ease.
  TweenPtr ta = Tween::MoveX(a, 10, 1)->SetEase(Ease::Linear)->OnComplete([&] { doneA++; });
  Tween::MoveX(b, 10, 1)->OnComplete([&] { doneB++; });
  // Loops without end, so only Kill(true) can complete it.
  TweenPtr tc = Tween::MoveX(c, 10, 1)->SetLoops(-1)->OnComplete([&] { doneC++; });
  Step(0.5f);
  // A plain Kill leaves the object where it is and skips OnComplete. Kill(true) jumps to the end
  // value and runs OnComplete, and repeating it does nothing more.
  ta->Kill();
  tc->Kill(true);
  tc->Kill(true);
  Seconds(2);
  EXPECT_FLOAT_EQ(a->Position().x, 5);
  EXPECT_EQ(doneA, 0);
  EXPECT_FLOAT_EQ(b->Position().x, 10);
  EXPECT_EQ(doneB, 1);
  EXPECT_FLOAT_EQ(c->Position().x, 10);
  EXPECT_EQ(doneC, 1);
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(Anim, TweenDiesWithItsTargetWithoutCompleting) {
  SceneObject* o = SceneObject::Create("Coin");
  int done = 0;
  // The held pointer lets the test query the tween after its target is gone.
  TweenPtr t = Tween::Scale(o, 2, 1)->OnComplete([&] { done++; });
  Step(0.2f);
  SceneObject::Destroy(o);
  // Longer than the 0.8 s the tween had left, so one that ran on would have completed and raised
  // the count.
  Seconds(2);
  EXPECT_FALSE(t->IsActive());
  EXPECT_EQ(done, 0);
}

TEST_F(Anim, SequenceRunsInOrderWithItsIntervals) {
  SceneObject* o = SceneObject::Create("Star");
  std::vector<std::string> log;
  auto s = Tween::NewSequence();
  // The first move takes 0 to 0.5 s, the interval lasts until 1.0, the callback fires there, and
  // the second move runs from 1.0 to 1.5.
  s->Append(Tween::MoveX(o, 1, 0.5f)->SetEase(Ease::Linear))
      ->AppendInterval(0.5f)
      ->AppendCallback([&] { log.push_back("call"); })
      // Begins where the first left the object, when its turn comes.
      ->Append(Tween::MoveX(o, 3, 0.5f)->SetEase(Ease::Linear)->OnComplete([&] { log.push_back("second"); }));
  s->OnComplete([&] { log.push_back("sequence"); });

  Step(0.25f);
  EXPECT_NEAR(o->Position().x, 0.5f, 1e-4);
  Step(0.5f);  // 0.75: in the interval
  EXPECT_NEAR(o->Position().x, 1, 1e-4);
  EXPECT_TRUE(log.empty());
  Step(0.5f);  // 1.25
  // Halfway through the second move, which starts from x = 1: halfway from 1 to 3 is 2.
  EXPECT_NEAR(o->Position().x, 2, 1e-4);
  EXPECT_EQ(log, std::vector<std::string>{"call"});
  // Reaches 1.75, past the end at 1.5. The last tween's own callback comes before the sequence's.
  Step(0.5f);
  EXPECT_NEAR(o->Position().x, 3, 1e-4);
  EXPECT_EQ(log, (std::vector<std::string>{"call", "second", "sequence"}));
  Seconds(1);
  EXPECT_EQ(log.size(), 3u);
}

TEST_F(Anim, PathFollowerStopsAtTheEndOfItsPath) {
  SceneObject* o = SceneObject::Create("Platform");
  auto* p = o->AddComponent<PathFollower>();
  p->Points = {{0, 0}, {5, 5}, {10, 0}};
  int ends = 0;
  p->EndReached.Add([&] { ends++; });
  // Catmull-Rom passes through the points; fractions are of the length, so the middle point of this
  // symmetric path is at one half.
  EXPECT_NEAR(p->PointAt(0.5f).x, 5, 1e-3);
  EXPECT_NEAR(p->PointAt(0.5f).y, 5, 1e-3);
  p->Speed = p->Length();  // one second for the whole path
  // Three times what the path needs: the fraction must stop at 1 and EndReached must fire once,
  // not again on later frames.
  Seconds(3);
  EXPECT_FLOAT_EQ(p->PositionFraction, 1);
  EXPECT_NEAR(o->Position().x, 10, 1e-4);
  EXPECT_NEAR(o->Position().y, 0, 1e-4);
  EXPECT_FALSE(p->Playing);
  EXPECT_EQ(ends, 1);
  // Reset moves the object back to the first point at once, without waiting for a frame.
  p->Reset();
  EXPECT_FLOAT_EQ(p->PositionFraction, 0);
  EXPECT_NEAR(o->Position().x, 0, 1e-4);
}

TEST_F(Anim, ParticlesEmitStopLetsThemFinishClearRemovesThem) {
  SceneObject* o = SceneObject::Create("Fire");
  auto* ps = o->AddComponent<ParticleSystem>();
  ps->RateOverTime = 40;
  ps->StartLifetime = {1, 1};
  ps->Seed = 7;
  Seconds(0.5f);  // ages spread over half a second
  int emitted = ps->ParticleCount();
  // 40 per second over 0.5 s gives 20, and none has reached its 1 s lifetime.
  EXPECT_EQ(emitted, 20);
  ps->Stop();
  // Ages run up to about 0.5 s at the stop. They reach at most 0.75 after this step, straddle the
  // 1 s lifetime after the next, and are all past it after the third.
  Step(0.25f);
  EXPECT_EQ(ps->ParticleCount(), emitted);  // nothing new, nothing old enough to die yet
  Step(0.5f);
  EXPECT_GT(ps->ParticleCount(), 0);
  EXPECT_LT(ps->ParticleCount(), emitted);
  Step(0.5f);
  EXPECT_EQ(ps->ParticleCount(), 0);

  ps->Play();
  Step(0.25f);
  EXPECT_GT(ps->ParticleCount(), 0);
  ps->Clear();
  EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST_F(Anim, AWinsConfettiBurstsAtOnce) {
  SceneObject* o = SceneObject::Create("Confetti");
  o->SetPosition({0, 4.5f, 0});
  auto* ps = o->AddComponent<ParticleSystem>();
  ParticlePresets::Celebration(*ps);
  // Playback is switched off and cleared first, so the burst measured below comes from the
  // explicit Play.
  ps->PlayOnAwake = false;
  ps->StopAndClear();
  Frames(1);
  ps->Play();
  auto spread = [&] {
    float sum = 0;
    for (const Particle& p : ps->Particles()) sum += Vec2::Distance(p.Position, {0, 4.5f});
    // An empty system yields 0 rather than a division by zero.
    return ps->Particles().empty() ? 0.0f : sum / float(ps->Particles().size());
  };
  // Drawn in the frame it goes off, already apart; a tenth of a second on, scattered over units.
  Frames(1);
  ASSERT_GT(ps->ParticleCount(), 0);
  EXPECT_GT(spread(), 0.4f);
  Frames(5);
  EXPECT_GT(spread(), 2.0f);
}

TEST_F(Anim, BurstEffectEndsAndShrinksWithItsObject) {
  SceneObject* o = SceneObject::Create("Dirt");
  auto* ps = o->AddComponent<ParticleSystem>();
  ps->Looping = false;
  ps->Duration = 0.5f;
  // With no steady rate, the burst of 12 at time 0 is the only source, so the count is exact.
  ps->RateOverTime = 0;
  ps->Bursts = {{0, 12}};
  ps->StartLifetime = {0.6f, 0.6f};
  ps->StartSize = {1, 1};
  ps->Play();
  Step(0.1f);
  ASSERT_EQ(ps->ParticleCount(), 12);
  float full = ps->WorldSize(ps->Particles()[0]);
  o->SetLocalScale({0.5f, 0.5f, 1});
  // World size follows the object's current scale, even for a particle already emitted and with no
  // frame in between.
  EXPECT_FLOAT_EQ(ps->WorldSize(ps->Particles()[0]), full * 0.5f);
  // By 1.1 s both the 0.5 s duration and the 0.6 s lifetime are over.
  Seconds(1);
  EXPECT_EQ(ps->ParticleCount(), 0);
  EXPECT_FALSE(ps->IsPlaying());
}

TEST_F(Anim, BadClipAndControllerDataIsReportedWithItsSource) {
  struct Case {
    const char* json;
    bool controller;
    // Text the error must contain. The state name B is looked for with its quotes, since a bare B
    // also occurs in the source name Anim/Bad.
    const char* mentions;
  };
  const Case cases[] = {
      {R"({"tracks": [{"property": "wobble", "keys": [[0, 1]]}]})", false, "wobble"},
      {R"({"tracks": [{"property": "rotation", "keys": [[0, 1, "bouncy"]]}]})", false, "bouncy"},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "hasExitTime": true}]})", true, "\"B\""},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "conditions": [{"param": "Go"}]}]})", true,
       "Go"},
  };
  for (const Case& c : cases) {
    // Parsed outside the try: the JSON itself is well formed, and only its meaning is wrong.
    auto data = nlohmann::json::parse(c.json);
    try {
      if (c.controller) AnimatorController::FromJson(data, "Anim/Bad");
      else Clip::FromJson(data, "Anim/Bad");
      // Reached only if the loader did not throw. It records a failure without throwing, and the
      // loop goes on to the next case.
      ADD_FAILURE() << "accepted " << c.json;
    } catch (const std::runtime_error& e) {
      std::string what = e.what();
      EXPECT_NE(what.find("Anim/Bad"), std::string::npos) << what;
      EXPECT_NE(what.find(c.mentions), std::string::npos) << what;
    }
  }
}
