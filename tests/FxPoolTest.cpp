/*
 * Runs pooled effects through their life: a pool makes copies of a template, an item goes back
 * when dismissed or when its delay runs out, and the pool hands it out again. Other tests cover
 * items without a pool, clip events and canvas fades. Time moves only as the tests step frames or
 * seconds, so the checks between steps see settled states.
 */
#include <gtest/gtest.h>

#include <vector>

#include "EngineFixture.h"
#include "framework/AnimationEvent.h"
#include "framework/AutoDesactive.h"
#include "framework/CUtils.h"
#include "framework/FxPool.h"
#include "platform/Prefab.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/anim/AnimEvents.h"
#include "platform/ui/CanvasGroup.h"

namespace {

class FxPoolTest : public EngineFixture {
 protected:
  // The template is built detached and kept as a prefab, and the pool gets it after its component
  // was added. Template and limit are therefore in place by the first Create, but not while the
  // component is being added.
  FxPool* MakePool(int maxNum, float delay = 1, bool dismissWhenInvisible = false) {
    auto templ = SceneObject::CreateDetached("Spark");
    auto* item = templ->AddComponent<AutoDesactive>();
    item->Delay = delay;
    item->DismissWhenInvisible = dismissWhenInvisible;
    m_template = Prefab::Keep(std::move(templ));
    FxPool* pool = SceneObject::Create("Pool")->AddComponent<FxPool>();
    pool->ItemTemplate = m_template;
    pool->MaxNum = maxNum;
    return pool;
  }
  SceneObject* m_template = nullptr;
};

TEST_F(FxPoolTest, CopiesAreNamedAndReusedAfterDismiss) {
  FxPool* pool = MakePool(120);
  SceneObject* a = pool->Create();
  SceneObject* b = pool->Create();
  EXPECT_EQ(a->Name(), "Spark_1");
  EXPECT_EQ(b->Name(), "Spark_2");
  EXPECT_EQ(a->Parent(), pool->Object());

  pool->Dismiss(a->GetComponent<AutoDesactive>());
  EXPECT_FALSE(a->ActiveSelf());
  // The dismissed copy comes back instead of a third being made, so the created count stays at 2.
  EXPECT_EQ(pool->Create(), a);
  EXPECT_TRUE(a->ActiveSelf());
  EXPECT_EQ(pool->CreatedCount(), 2);
}

TEST_F(FxPoolTest, SelfDismissReturnsTheItemAfterItsDelay) {
  FxPool* pool = MakePool(120, 0.5f);
  SceneObject* a = pool->Create();
  Seconds(0.4f);
  EXPECT_TRUE(a->ActiveSelf());
  // This makes 0.6 s in all, past the 0.5 s delay that 0.4 s had not reached.
  Seconds(0.2f);
  EXPECT_FALSE(a->ActiveSelf());
  EXPECT_EQ(pool->IdleCount(), 1);
}

TEST_F(FxPoolTest, TheIdleListKeepsAtMostMaxNumAndDropsTheOldest) {
  FxPool* pool = MakePool(3);
  std::vector<SceneObject*> items;
  // All four are out before the first dismissal. Three dismissals fill the idle list, the fourth
  // pushes out items[0], and items[1] is then next in line.
  for (int i = 0; i < 4; i++) items.push_back(pool->Create());
  Ref<SceneObject> oldest = items[0];  // taken while it lives: a pointer to a destroyed object is no Ref
  for (SceneObject* o : items) pool->Dismiss(o->GetComponent<AutoDesactive>());
  EXPECT_EQ(pool->IdleCount(), 3);
  Frames(1);
  EXPECT_FALSE(oldest);  // the first dismissed went when the fourth came in
  EXPECT_EQ(pool->Create(), items[1]);
}

TEST_F(FxPoolTest, AnItemDestroyedWhenHiddenIsNeverHandedOutAgain) {
  FxPool* pool = MakePool(120, 1, /*dismissWhenInvisible=*/true);
  SceneObject* a = pool->Create();
  pool->Dismiss(a->GetComponent<AutoDesactive>());
  Frames(1);
  SceneObject* b = pool->Create();
  ASSERT_NE(b, nullptr);
  // The naming counter runs on after a destroyed copy: Spark_1 is not used twice.
  EXPECT_EQ(b->Name(), "Spark_2");
  EXPECT_TRUE(b->ActiveSelf());
}

TEST_F(FxPoolTest, AnItemWithoutAPoolIsDestroyedAfterItsDelay) {
  auto* item = SceneObject::Create("Loose")->AddComponent<AutoDesactive>();
  item->Delay = 0.25f;
  // Nothing hands this item out, so the test calls Init itself, after the delay is set.
  item->Init();
  Ref<SceneObject> obj = item->Object();
  Seconds(0.3f);
  EXPECT_FALSE(obj);
}

TEST_F(FxPoolTest, ClipEventsReachTheEffectAndTheRelay) {
  SceneObject* o = SceneObject::Create("Burst");
  auto* item = o->AddComponent<AutoDesactive>();
  auto* relay = o->AddComponent<AnimationEvent>();
  int finished = 0;
  relay->onAnimFinished.Add([&] { finished++; });
  AnimEvents::Raise(o, "OnAnimFinished");
  EXPECT_EQ(finished, 1);

  AnimEvents::Raise(o, "OnAnimationPlayFinished");
  EXPECT_FALSE(o->DestroyPending());  // only when set to go by clip events
  item->DismissByAnimEvent = true;
  AnimEvents::Raise(o, "OnAnimationPlayFinished2");
  // No frame is run after the event, so the object is only marked for destruction here, not yet
  // gone.
  EXPECT_TRUE(o->DestroyPending());
}

class CUtilsTest : public EngineFixture {};

TEST_F(CUtilsTest, FadeReachesItsTargetAndAZeroDurationSetsItAtOnce) {
  struct Host : Component {};
  SceneObject* o = SceneObject::Create("Panel");
  auto* host = o->AddComponent<Host>();
  auto* group = o->AddComponent<CanvasGroup>();
  group->Alpha = 0.2f;
  host->StartRoutine(CUtils::FadeIn(group, 0.9f, 0));
  // No frame has passed since the start, so a zero duration must set the value inside StartRoutine
  // itself.
  EXPECT_FLOAT_EQ(group->Alpha, 0.9f);

  host->StartRoutine(CUtils::FadeOut(group, 0.0f, 0.5f));
  Frames(10);
  EXPECT_GT(group->Alpha, 0.0f);
  EXPECT_LT(group->Alpha, 0.9f);
  Seconds(0.6f);
  EXPECT_FLOAT_EQ(group->Alpha, 0.0f);
}

}  // namespace
