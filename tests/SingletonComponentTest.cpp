/*
 * Checks two opposite rules for a component with one shared instance: ComponentSingleton keeps the
 * first and removes later copies, while UISingletonScreen points at the newest. Both tests create
 * components on plain objects and run a frame so that destruction takes effect.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "framework/ComponentSingleton.h"
#include "framework/UISingletonScreen.h"
#include "platform/SceneObject.h"

namespace {

// Claims its place on waking and gives it up on destruction. The result of the claim is kept so
// the test can tell the winner from the copy.
struct Manager : Component {
  bool kept = false;
  void Awake() override { kept = ComponentSingleton<Manager>::Claim(this, true); }
  void OnDestroy() override { ComponentSingleton<Manager>::Release(this); }
};

struct Popup : UISingletonScreen<Popup> {};

class ComponentSingletonTest : public EngineFixture {};

TEST_F(ComponentSingletonTest, ASecondCopyDestroysItselfAndTheFirstStays) {
  auto* first = SceneObject::Create("First")->AddComponent<Manager>();
  auto* second = SceneObject::Create("Second")->AddComponent<Manager>();
  // The Ref is taken while the copy is alive: it turns false once the object is destroyed, where a
  // raw pointer would dangle.
  Ref<SceneObject> secondObj = second->Object();
  EXPECT_TRUE(first->kept);
  EXPECT_FALSE(second->kept);
  EXPECT_TRUE(first->Object()->SurvivesSceneLoad());
  Frames(1);
  EXPECT_FALSE(secondObj);
  EXPECT_EQ(ComponentSingleton<Manager>::Instance(), first);
}

class UISingletonScreenTest : public EngineFixture {};

TEST_F(UISingletonScreenTest, InstanceFollowsTheOpenScreen) {
  EXPECT_EQ(Popup::Instance(), nullptr);
  auto* a = SceneObject::Create("A")->AddComponent<Popup>();
  EXPECT_EQ(Popup::Instance(), a);
  auto* b = SceneObject::Create("B")->AddComponent<Popup>();
  EXPECT_EQ(Popup::Instance(), b);  // the newer one takes over
  SceneObject::Destroy(a->Object());
  Frames(1);
  EXPECT_EQ(Popup::Instance(), nullptr);  // destroying either empties it
  (void)b;
}

}  // namespace
