/*
 * Pins down when the engine calls a component and how the scene tree answers lookups and moves. A
 * Probe writes each callback to a shared log, and the tests compare that log before and after
 * running frames, activating objects or destroying them. The order of calls is what matters: some
 * callbacks come at once, inside the call that causes them, while others wait for a frame. The
 * later tests check references, child order and transforms on small trees.
 */
#include <string>
#include <vector>

#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "tests/EngineFixture.h"

namespace {
std::vector<std::string> g_log;

struct Probe : Component {
  std::string tag = "p";
  void Awake() override { g_log.push_back(tag + ":Awake"); }
  void OnEnable() override { g_log.push_back(tag + ":OnEnable"); }
  void Start() override { g_log.push_back(tag + ":Start"); }
  void FixedUpdate() override { g_log.push_back(tag + ":FixedUpdate"); }
  void Update() override { g_log.push_back(tag + ":Update"); }
  void LateUpdate() override { g_log.push_back(tag + ":LateUpdate"); }
  void OnDisable() override { g_log.push_back(tag + ":OnDisable"); }
  void OnDestroy() override { g_log.push_back(tag + ":OnDestroy"); }
};

class Lifecycle : public EngineFixture {
 protected:
  // The log is a global that outlives each test, so it is emptied here to keep an earlier test's
  // entries out of the comparisons.
  void SetUp() override {
    EngineFixture::SetUp();
    g_log.clear();
  }
};
}  // namespace

TEST_F(Lifecycle, OrderFromCreationToDestroy) {
  SceneObject* o = SceneObject::Create("o");
  o->AddComponent<Probe>();
  EXPECT_EQ(g_log, (std::vector<std::string>{"p:Awake", "p:OnEnable"}));  // start never inside creation
  g_log.clear();
  Frames(2);  // two frames of 1/60 s: one physics step of 0.02 s is due by the second
  // One frame is about 0.0167 s, less than a step, and two are about 0.0333 s, enough for one. The
  // step runs ahead of Update in its frame.
  EXPECT_EQ(g_log, (std::vector<std::string>{"p:Start", "p:Update", "p:LateUpdate", "p:FixedUpdate", "p:Update",
                                             "p:LateUpdate"}));
  g_log.clear();
  SceneObject::Destroy(o);
  EXPECT_TRUE(g_log.empty());
  EXPECT_EQ(Scene::Current().Find("o"), o);  // still there, and still counts, until the end of the frame
  Frames(1);
  // Read from the back, because the object may still get its updates in this last frame before it
  // goes.
  EXPECT_EQ(g_log.back(), "p:OnDestroy");
  EXPECT_EQ(g_log[g_log.size() - 2], "p:OnDisable");
  EXPECT_EQ(Scene::Current().Find("o"), nullptr);
}

TEST_F(Lifecycle, InactiveObjectCreatesOnFirstActivation) {
  SceneObject* parent = SceneObject::Create("parent");
  parent->SetActive(false);
  SceneObject* child = SceneObject::Create("child", parent);
  child->AddComponent<Probe>();
  Frames(3);
  EXPECT_TRUE(g_log.empty());
  parent->SetActive(true);
  // Both callbacks come inside SetActive, with no frame needed in between.
  EXPECT_EQ(g_log, (std::vector<std::string>{"p:Awake", "p:OnEnable"}));
  g_log.clear();
  parent->SetActive(false);
  EXPECT_EQ(g_log, (std::vector<std::string>{"p:OnDisable"}));
}

TEST_F(Lifecycle, DestroyedReferenceReadsEmptyAfterTheFrame) {
  SceneObject* o = SceneObject::Create("o");
  Ref<Probe> ref = o->AddComponent<Probe>();
  Ref<SceneObject> oref = o;
  SceneObject::Destroy(o);
  EXPECT_TRUE(ref);
  EXPECT_TRUE(oref);
  Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(oref);
}

TEST_F(Lifecycle, ComponentsFoundInSceneOrder) {
  SceneObject* root = SceneObject::Create("root");
  SceneObject* a = SceneObject::Create("a", root);
  SceneObject* b = SceneObject::Create("b", root);
  SceneObject* c = SceneObject::Create("c", a);
  for (auto* o : {root, a, b, c}) o->AddComponent<Probe>()->tag = o->Name();
  // Moves b ahead of a. The search visits a parent, then each child with its whole subtree, so c
  // comes straight after a.
  b->SetAsFirstSibling();
  auto all = root->GetComponentsInChildren<Probe>();
  std::vector<std::string> tags;
  for (auto* p : all) tags.push_back(p->tag);
  EXPECT_EQ(tags, (std::vector<std::string>{"root", "b", "a", "c"}));
  a->SetActive(false);
  // Switching a off hides its child c as well, which leaves root and b.
  EXPECT_EQ(root->GetComponentsInChildren<Probe>().size(), 2u);
  EXPECT_EQ(root->GetComponentsInChildren<Probe>(true).size(), 4u);
  EXPECT_EQ(Scene::Current().Find("root/a/c"), c);
}

TEST_F(Lifecycle, TransformWorldAndLocal) {
  SceneObject* parent = SceneObject::Create("parent");
  parent->SetLocalPosition({10, 0, 0});
  parent->SetLocalRotation(90);
  parent->SetLocalScale({2, 2, 1});
  SceneObject* child = SceneObject::Create("child", parent);
  child->SetLocalPosition({1, 0, 0});
  // The local (1, 0) is scaled to (2, 0), turned by 90 degrees to (0, 2) and moved by the parent's
  // position to (10, 2).
  EXPECT_NEAR(child->Position().x, 10, 1e-4);
  EXPECT_NEAR(child->Position().y, 2, 1e-4);
  child->SetPosition({0, 0, 0});
  EXPECT_NEAR(child->Position().x, 0, 1e-4);
  EXPECT_NEAR(child->Position().y, 0, 1e-4);
  // Re-parenting keeps the world placement unless asked not to.
  child->SetParent(nullptr, true);
  EXPECT_NEAR(child->Position().x, 0, 1e-4);
  child->SetParent(parent, false);
  EXPECT_NEAR(child->LocalPosition().x, 0, 1e-4);
  // With false the child keeps its local (0, 0) and so jumps to the parent's own position.
  EXPECT_NEAR(child->Position().x, 10, 1e-4);
}
