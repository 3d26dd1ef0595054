/*
 * Checks that component fields and references survive the trip from JSON, or from a live object,
 * into a new object tree. Two small components are registered field by field, and the tests reach
 * them through Prefab: FromJson builds a template, Keep returns the pointer that Instantiate
 * copies from. Bad data has to throw from FromJson already, before anything is instantiated.
 */
#include <vector>

#include "platform/Prefab.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/TypeRegistry.h"
#include "tests/EngineFixture.h"

namespace {
struct Target : Component {
  int hits = 0;
};
struct Linker : Component {
  int count = 3;
  std::string label;
  Ref<SceneObject> other;
  Ref<Target> target;
  std::vector<Ref<SceneObject>> list;
  Color tint;
  // Left out of the registration below, so it records only whether target was already set when
  // Awake ran.
  bool targetSeenInAwake = false;
  void Awake() override { targetSeenInAwake = bool(target); }
};
}  // namespace

DOUSE_COMPONENT(Target) { t.Field("hits", &Target::hits); }
// These strings are the keys the JSON uses and appear in the expected error texts, so renaming one
// means changing the tests too.
DOUSE_COMPONENT(Linker) {
  t.Field("count", &Linker::count);
  t.Field("label", &Linker::label);
  t.Field("other", &Linker::other);
  t.Field("target", &Linker::target);
  t.Field("list", &Linker::list);
  t.Field("tint", &Linker::tint);
}

using Templates = EngineFixture;

TEST_F(Templates, InstantiateFromDataResolvesReferencesBeforeCreation) {
  // Paths start at the object that holds the component: "." is Root, "A/B" its grandchild. "A"
  // gives the object itself in list, but its Target component in target, following the field's
  // type.
  auto data = nlohmann::json::parse(R"({
    "name": "Root", "components": [{"type": "Linker", "count": 7, "label": "x", "other": "A/B",
                                    "target": "A", "list": [".", "A"]}],
    "children": [{"name": "A", "components": [{"type": "Target", "hits": 2}],
                  "children": [{"name": "B", "active": false}]}]})");
  SceneObject* templ = Prefab::Keep(Prefab::FromJson(data, "test"));
  SceneObject* copy = Prefab::Instantiate(*templ);
  auto* l = copy->GetComponent<Linker>();
  ASSERT_NE(l, nullptr);
  EXPECT_TRUE(l->targetSeenInAwake);  // fields and references are set before the copy is created
  EXPECT_EQ(l->count, 7);
  EXPECT_EQ(l->other.Get(), copy->Find("A/B"));
  EXPECT_EQ(l->target.Get(), copy->Find("A")->GetComponent<Target>());
  EXPECT_EQ(l->target->hits, 2);
  ASSERT_EQ(l->list.size(), 2u);
  EXPECT_EQ(l->list[0].Get(), copy);
  // B is inactive in the data, and Find must still reach it.
  EXPECT_FALSE(copy->Find("A/B")->ActiveSelf());
}

TEST_F(Templates, CopyOfLiveObjectPointsInsideAtCopiesAndOutsideAtOriginals) {
  SceneObject* outside = SceneObject::Create("Outside");
  SceneObject* src = SceneObject::Create("Src");
  SceneObject* child = SceneObject::Create("Child", src);
  auto* t = child->AddComponent<Target>();
  auto* l = src->AddComponent<Linker>();
  // One reference points inside the copied tree and one outside, as the two must be treated
  // differently.
  l->target = t;
  l->other = outside;
  SceneObject* copy = Prefab::Instantiate(*src);
  auto* cl = copy->GetComponent<Linker>();
  EXPECT_EQ(cl->target.Get(), copy->Find("Child")->GetComponent<Target>());
  EXPECT_NE(cl->target.Get(), t);
  EXPECT_EQ(cl->other.Get(), outside);
}

TEST_F(Templates, BadDataNamesThePlace) {
  struct Case { const char* json; const char* expected; };
  // The last two tints are six characters long and would pass a lenient hex parser, which accepts
  // a sign or a 0x prefix.
  const Case cases[] = {
      {R"({"name": "R", "components": [{"type": "Nope"}]})", "unknown component type \"Nope\""},
      {R"({"name": "R", "components": [{"type": "Linker", "cnt": 1}]})", "Linker has no field \"cnt\""},
      {R"({"name": "R", "components": [{"type": "Linker", "other": "Missing"}]})", "test/R: Linker.other"},
      {R"({"name": "R", "components": [{"type": "Linker", "count": "many"}]})", "Linker.count"},
      // A colour text of six or eight hex digits, nothing else.
      {R"({"name": "R", "components": [{"type": "Linker", "tint": "#12345z"}]})", "Linker.tint: a colour text"},
      {R"({"name": "R", "components": [{"type": "Linker", "tint": "-12345"}]})", "Linker.tint: a colour text"},
      {R"({"name": "R", "components": [{"type": "Linker", "tint": "0x1234"}]})", "Linker.tint: a colour text"},
  };
  for (const Case& c : cases) {
    try {
      Prefab::FromJson(nlohmann::json::parse(c.json), "test");
      // Reached only when nothing was thrown; it records the failure and lets the remaining cases
      // run.
      ADD_FAILURE() << c.json;
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
}
