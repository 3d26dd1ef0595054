/*
 * Checks how a component's routines and delayed calls follow game time, real time and the life of
 * their object. The coroutines of Runner append a clock reading or a marker to marks, so a test
 * judges progress by the vector's size and last value. The fixture puts a new Runner on a new
 * object before each test, once the base set-up has run.
 */
#include <vector>

#include "platform/RoutineScheduler.h"
#include "platform/SceneObject.h"
#include "tests/EngineFixture.h"

namespace {
struct Runner : Component {
  std::vector<float> marks;
  Routine GameWait(float s) {
    marks.push_back(Time::GameTime());
    co_await WaitSeconds(s);
    marks.push_back(Time::GameTime());
  }
  Routine RealWait(float s) {
    co_await WaitRealSeconds(s);
    marks.push_back(Time::RealTime());
  }
  // No clock reading is -1, so finding it last shows that the outer body resumed only after both
  // marks of GameWait.
  Routine Nested() {
    co_await GameWait(0.5f);
    marks.push_back(-1);
  }
  Routine Forever() {
    for (;;) {
      marks.push_back(Time::GameTime());
      co_await NextFrame();
    }
  }
};

class Routines : public EngineFixture {
 protected:
  Runner* r = nullptr;
  void SetUp() override {
    EngineFixture::SetUp();
    r = SceneObject::Create("o")->AddComponent<Runner>();
  }
};
}  // namespace

TEST_F(Routines, FirstStepRunsInsideStart) {
  r->StartRoutine(r->GameWait(1));
  ASSERT_EQ(r->marks.size(), 1u);
}

TEST_F(Routines, GameWaitHeldByTimeScaleZeroRealWaitNot) {
  r->StartRoutine(r->GameWait(0.5f));
  r->StartRoutine(r->RealWait(0.5f));
  Time::SetTimeScale(0);
  Seconds(2);
  // GameWait marks its start at once and RealWait marks only its end, so two marks mean one of
  // each.
  ASSERT_EQ(r->marks.size(), 2u);  // the real-time wait ended, the game-time one holds
  Time::SetTimeScale(1);
  Seconds(0.6f);
  ASSERT_EQ(r->marks.size(), 3u);
  // The 2 s spent at scale zero add nothing to game time.
  EXPECT_NEAR(r->marks[2], 0.5f, 0.02f);
}

TEST_F(Routines, NestedRoutineRunsToItsEndFirst) {
  r->StartRoutine(r->Nested());
  Seconds(0.6f);
  EXPECT_EQ(r->marks.size(), 3u);
  EXPECT_EQ(r->marks.back(), -1);
}

TEST_F(Routines, EndWithDeactivationAndStop) {
  RoutineId id = r->StartRoutine(r->Forever());
  Frames(3);
  size_t n = r->marks.size();
  r->StopRoutine(id);
  Frames(3);
  EXPECT_EQ(r->marks.size(), n);
  r->StartRoutine(r->Forever());
  r->Object()->SetActive(false);
  r->Object()->SetActive(true);
  // Counted after the restart, because StartRoutine itself adds a mark through the first step.
  n = r->marks.size();
  Frames(3);
  EXPECT_EQ(r->marks.size(), n);  // deactivation ended it
  r->StartRoutine(r->Forever());
  r->SetEnabled(false);  // disabling the component alone does not
  n = r->marks.size();
  Frames(2);
  EXPECT_EQ(r->marks.size(), n + 2);
  SceneObject::Destroy(r->Object());
  Frames(1);
  EXPECT_EQ(RoutineScheduler::Count(), 0);
}

TEST_F(Routines, DelayedCallsByName) {
  int a = 0, b = 0;
  r->Invoke("A", 0.5f, [&] { a++; });
  r->Invoke("A", 0.7f, [&] { a++; });
  r->Invoke("B", 0.1f, [&] { b++; });
  EXPECT_TRUE(r->IsInvoking("A"));
  Seconds(0.2f);
  EXPECT_EQ(b, 1);
  EXPECT_FALSE(r->IsInvoking("B"));
  r->CancelInvoke("A");  // every pending call of the name
  EXPECT_FALSE(r->IsInvoking("A"));
  // This runs to 1.2 s, past both delays of 0.5 and 0.7, so a zero shows that neither call
  // survived.
  Seconds(1);
  EXPECT_EQ(a, 0);
  r->Invoke("A", 0.1f, [&] { a++; });
  Time::SetTimeScale(0);
  Seconds(1);
  EXPECT_EQ(a, 0);  // game time
  Time::SetTimeScale(1);
  Seconds(0.2f);
  EXPECT_EQ(a, 1);
}
