/*
 * Runs the water simulation against dirt, solid bodies, sensors and layers, without the game on
 * top. Each test first makes a WaterScene, then places spawners and blocks, and steps the engine
 * with Seconds. Results are read from WaterSystem's particles and, for contacts, from
 * ContactCounter or the spawner's callback. The WaterScene has to live as long as the objects are
 * used, as its destructor removes water and physics and resets the engine.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PrefStore.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/terrain/DestructibleSprite.h"
#include "platform/water/WaterParticle.h"
#include "platform/water/WaterSpawner.h"
#include "platform/water/WaterSystem.h"

namespace {

// Counts what touches its object; the particles it met, each once.
class ContactCounter : public Component {
 public:
  int Enters = 0, Exits = 0, TriggerEnters = 0, TriggerExits = 0;
  // Kept beside the counts for comparison: when Enters equals the size of this set, no particle
  // was counted twice and nothing but water was counted.
  std::set<const SceneObject*> Particles;
  void OnCollisionEnter(const Collision& c) override {
    Enters++;
    if (dynamic_cast<WaterParticle*>(c.collider)) Particles.insert(c.object);
  }
  void OnCollisionExit(const Collision&) override { Exits++; }
  void OnTriggerEnter(Collider* other) override {
    TriggerEnters++;
    if (dynamic_cast<WaterParticle*>(other)) Particles.insert(other->Object());
  }
  void OnTriggerExit(Collider*) override { TriggerExits++; }
};

// A fresh engine with physics and water, and the project's layer matrix (water and extinguished houses,
// layers 4 and 16, never meet). The suite shares its name with the component, so no fixture class.
struct WaterScene {
  // Initialised before the constructor's body runs, so it holds the root from before SetRoot and
  // the destructor can put it back.
  std::string oldRoot = Resources::Root();
  WaterScene() {
    Log::SetQuiet(true);
    Engine::Get().Reset();
    Time::SetTimeScale(1);
    PrefStore::OpenInMemory();
    Resources::SetRoot(std::string(DOUSE_SOURCE_DIR) + "/Resources");
    WaterSystem::Install();
  }
  ~WaterScene() {
    // Water is removed before the physics it collides in, and the engine is reset after both.
    WaterSystem::Uninstall();
    PhysicsWorld::Uninstall();
    Resources::SetRoot(oldRoot);
    Engine::Get().Reset();
  }
  static void Seconds(float s) {
    // Time is rounded to whole frames at 60 a second: 0.05 s gives int(3.5) = 3 frames. The fixed
    // step keeps results independent of the machine's speed.
    for (int i = 0; i < int(s * 60 + 0.5f); i++) Engine::Get().Frame(Engine::kHeadlessStep);
  }
  static WaterSpawner* Spawner(Vec2 pos, int count, float interval = 0.02f) {
    SceneObject* o = SceneObject::Create("Pipe");
    o->SetPosition(Vec3(pos));
    auto* s = o->AddComponent<WaterSpawner>();
    s->DefaultCount = count;
    s->EmitInterval = interval;
    // Zero means the drops do not expire, so a test can expect the full number at its end; a test
    // about life time sets its own value.
    s->LifeTime = 0;
    return s;
  }
  static SceneObject* Block(const std::string& name, Vec2 pos, Vec2 size, int layer = 0, bool sensor = false) {
    SceneObject* o = SceneObject::Create(name);
    o->SetPosition(Vec3(pos));
    o->SetLayer(layer);
    auto* box = o->AddComponent<BoxCollider2D>();
    box->SetSize(size);
    box->SetTrigger(sensor);
    return o;
  }
  static int CountBelow(float y) {
    int n = 0;
    // The comparison adds 1 for each particle whose object lies under y.
    for (WaterParticle* p : WaterSystem::Get()->Particles()) n += p->Object()->Position().y < y;
    return n;
  }
};

TEST(WaterSpawner, UndugDirtHoldsWaterAndADugHoleLetsItThrough) {
  WaterScene scene;
  // A dirt basin: floor from y -1 to -0.5, walls up to 1.5, inside x -1.5..1.5.
  auto* dirt = SceneObject::Create("Dirt")->AddComponent<DestructibleSprite>();
  dirt->SetPoints({{-2, -1}, {2, -1}, {2, 1.5f}, {1.5f, 1.5f}, {1.5f, -0.5f}, {-1.5f, -0.5f}, {-1.5f, 1.5f}, {-2, 1.5f}});
  WaterSpawner* pipe = WaterScene::Spawner({0, 1.2f}, 120);
  pipe->Start();
  EXPECT_TRUE(pipe->IsSpawning());
  // 120 drops at 0.02 s apart take 2.4 s to pour, which leaves about a second for the water to
  // settle.
  WaterScene::Seconds(3.5f);
  EXPECT_FALSE(pipe->IsSpawning());
  EXPECT_EQ(pipe->SpawnedCount(), 120);
  EXPECT_EQ(WaterSystem::Get()->ActiveCount(), 120);
  // The floor's top is at -0.5, so not one drop may have sunk into undug dirt.
  EXPECT_EQ(WaterScene::CountBelow(-0.5f), 0);

  // The cut runs from y 0 to -1.5, right through the floor, which ends at -1. More than half of
  // the 120 drops must then be found under it.
  ASSERT_TRUE(dirt->Cut({0, 0}, {0, -1.5f}, 0.4f));
  WaterScene::Seconds(3);
  EXPECT_GT(WaterScene::CountBelow(-1.0f), 60);
}

TEST(WaterSpawner, ParticlesFollowTheSolverAndGoBackToThePool) {
  WaterScene scene;
  // With an interval of 0 the whole batch appears inside Start, so the count can be checked before
  // a frame runs.
  WaterSpawner* pipe = WaterScene::Spawner({0, 5}, 10, 0);
  pipe->LifeTime = 0.5f;
  pipe->Start();
  EXPECT_FALSE(pipe->IsSpawning());  // all at once
  WaterSystem& water = *WaterSystem::Get();
  ASSERT_EQ(water.ActiveCount(), 10);
  // This wait and the next make 0.3 s, inside the LifeTime of 0.5; the last one brings the total
  // to 0.7 and ends every drop.
  WaterScene::Seconds(0.25f);
  WaterParticle* first = water.Particles()[0];
  EXPECT_LT(first->Object()->Position().y, 4.9f);  // fell, and the object went with it
  EXPECT_EQ(first->Object()->Layer(), 4);

  // Game code moves one and takes another out.
  first->Object()->SetPosition({6, 6, 0});
  first->SetVelocity({0, 0});
  WaterParticle* second = water.Particles()[1];
  second->Object()->SetActive(false);
  // Switching the object off takes its particle out at once, with no frame needed, so nine are
  // left.
  EXPECT_FALSE(second->Simulated());
  EXPECT_EQ(water.ActiveCount(), 9);
  WaterScene::Seconds(0.05f);
  // Moving the object must move the particle too, not be overwritten by the solver's old position.
  // The margin in y is wider because the drop falls for 0.05 s.
  EXPECT_NEAR(first->Position().x, 6, 0.01f);
  EXPECT_NEAR(first->Position().y, 6, 0.1f);

  WaterScene::Seconds(0.4f);  // past their life time
  EXPECT_EQ(water.ActiveCount(), 0);
  EXPECT_FALSE(first->Object()->ActiveSelf());
  // The expired drops and the one switched off by hand are all back, none lost or added twice.
  EXPECT_EQ(water.PoolSize(), 10);

  // A second pour reuses the pooled objects.
  pipe->Start(10);
  EXPECT_EQ(water.ActiveCount(), 10);
  EXPECT_EQ(water.PoolSize(), 10);
  // A reused particle has to start at age 0; with its old age it would expire almost at once.
  EXPECT_NEAR(water.Particles()[0]->Age(), 0, 1e-6f);
}

TEST(WaterSpawner, SolidBodiesAndSensorsCountEachParticleOnItsFirstContact) {
  struct Case {
    const char* name;
    bool sensor;
  } cases[] = {{"solid", false}, {"sensor", true}};
  for (const Case& c : cases) {
    // Made anew for each case, so neither contacts nor leftover water from the solid run reach the
    // sensor run.
    WaterScene scene;
    SceneObject* target = WaterScene::Block("Target", {0, 0}, {3, 0.4f}, 0, c.sensor);
    auto* counter = target->AddComponent<ContactCounter>();
    // The floor's top is at -1.8, so drops that got past the target come to rest below the -1.5
    // used in the count.
    WaterScene::Block("Floor", {0, -2}, {6, 0.4f});
    WaterSpawner* pipe = WaterScene::Spawner({0, 1.5f}, 30);
    int spawnerEvents = 0;
    std::set<WaterParticle*> eventParticles;
    pipe->OnParticleCollisionEnter = [&](WaterParticle* p, SceneObject* other) {
      // The callback also reports drops landing on the floor, which must not be counted here.
      if (other == target) {
        spawnerEvents++;
        eventParticles.insert(p);
      }
    };
    pipe->Start();
    WaterScene::Seconds(3);
    if (c.sensor) {
      EXPECT_EQ(counter->TriggerEnters, 30) << c.name;  // every one passed through
      EXPECT_EQ(counter->TriggerExits, 30) << c.name;
      EXPECT_EQ(counter->Enters, 0) << c.name;
      // A sensor is reported to its own object's trigger methods only; the spawner's callback is
      // for solid contacts.
      EXPECT_EQ(spawnerEvents, 0) << c.name;
      EXPECT_EQ(WaterScene::CountBelow(-1.5f), 30) << c.name;
      EXPECT_EQ(counter->Particles.size(), 30u) << c.name;
    } else {
      // Resting water stays in touch: one enter per particle that reached the body, on both sides.
      EXPECT_EQ(counter->Enters, int(counter->Particles.size())) << c.name;
      // Not all 30 are required: a drop may rest on other drops or run off the edge without
      // touching the body.
      EXPECT_GE(counter->Enters, 10) << c.name;
      EXPECT_EQ(counter->TriggerEnters, 0) << c.name;
      // One contact is told to both sides, the body's component and the spawner, so the two counts
      // must agree.
      EXPECT_EQ(spawnerEvents, counter->Enters) << c.name;
      EXPECT_EQ(eventParticles.size(), counter->Particles.size()) << c.name;
    }
  }
}

TEST(WaterSpawner, WaterPassesThroughLayer16AndReportsNothing) {
  WaterScene scene;
  SceneObject* house = WaterScene::Block("ExtinguishedHouse", {0, 0}, {3, 0.4f}, 16);
  auto* counter = house->AddComponent<ContactCounter>();
  SceneObject* floor = WaterScene::Block("Floor", {0, -2}, {6, 0.4f}, 0);
  auto* floorCounter = floor->AddComponent<ContactCounter>();
  WaterScene::Spawner({0, 1.5f}, 20)->Start();
  WaterScene::Seconds(2.5f);
  // Both kinds are added up, so the block may act neither as a solid nor as a sensor.
  EXPECT_EQ(counter->Enters + counter->TriggerEnters, 0);
  // All 20 drops lie under the house; any it had stopped would still be near y 0.
  EXPECT_EQ(WaterScene::CountBelow(-1.5f), 20);
  EXPECT_GT(floorCounter->Enters, 0);  // the same water does collide with layer 0
}

}  // namespace
