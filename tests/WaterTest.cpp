#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "bench/WaterScenes.h"
#include "platform/terrain/TerrainCollider.h"
#include "platform/terrain/TerrainMask.h"
#include "platform/water/internal/ParticleSolver.h"

namespace {

constexpr float kDt = 0.02f;
constexpr float kRadius = 0.09f;

struct SolverScene {
  b2World world{b2Vec2(0, -15)};
  ParticleSolver water{&world};

  b2Body* StaticBox(Vec2 centre, Vec2 half, bool sensor = false, uintptr_t userData = 0) {
    b2BodyDef def;
    def.position.Set(centre.x, centre.y);
    b2Body* body = world.CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(half.x, half.y);
    b2FixtureDef fd;
    fd.shape = &box;
    fd.isSensor = sensor;
    fd.userData.pointer = userData;
    body->CreateFixture(&fd);
    return body;
  }
  // A block of particles, `columns` wide, filling upwards from `lowerLeft`.
  void Block(Vec2 lowerLeft, int columns, int count, Vec2 velocity = {}) {
    const float gap = 2.1f * kRadius;
    for (int k = 0; k < count; ++k)
      water.Create(lowerLeft + Vec2{(k % columns) * gap, (k / columns) * gap}, velocity, kRadius);
  }
  void Run(float seconds) {
    for (int s = 0; s < static_cast<int>(seconds / kDt + 0.5f); ++s) {
      world.Step(kDt, 8, 3);
      water.Step(kDt);
    }
  }
  int CountBelow(float y) const {
    int n = 0;
    water.ForEachActive([&](int, Vec2 p) { n += p.y < y; });
    return n;
  }
};

}  // namespace

// A dirt cup: floor 0.5 thick, walls 0.5 thick, inside x 0.5..3.5, y from 0.5 up.
TEST(Water, DirtCupHoldsWaterUntilItsFloorIsDug) {
  SolverScene scene;
  TerrainMask dirt({{0, 0}, {4, 0}, {4, 3}, {3.5f, 3}, {3.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 3}, {0, 3}}, 0.05f);
  b2BodyDef def;
  b2Body* ground = scene.world.CreateBody(&def);
  TerrainCollider collider(ground, nullptr);
  collider.Rebuild(dirt);
  // Dropped in fast, so the first impact is the hard case.
  scene.Block({0.7f, 1.0f}, 14, 160, {0, -12});
  int strays = 0;
  for (int s = 0; s < 150; ++s) {
    scene.Run(kDt);
    scene.water.ForEachActive([&](int, Vec2 p) { strays += p.y < 0.5f - kRadius || p.x < 0.5f - kRadius || p.x > 3.5f + kRadius; });
  }
  EXPECT_EQ(strays, 0);

  ASSERT_TRUE(dirt.CutCapsule({2, -0.2f}, {2, 0.7f}, 0.5f));
  collider.Rebuild(dirt);
  scene.Run(3.0f);
  EXPECT_GT(scene.CountBelow(0.0f), 80);
}

TEST(Water, StreamStaysInADugChannel) {
  // A closed diagonal tunnel dug stamp by stamp into solid dirt, three chunks tall, with water poured
  // in at the top end: it runs down across chunk seams and pools at the bottom, never entering dirt.
  SolverScene scene;
  TerrainMask dirt({{0, 0}, {6, 0}, {6, 9}, {0, 9}}, 0.05f);
  const Vec2 top{1.5f, 7.5f}, bottom{4.5f, 1.5f};
  for (int k = 0; k < 23; ++k) dirt.CutCapsule(Vec2::Lerp(top, bottom, k / 23.0f), Vec2::Lerp(top, bottom, (k + 1) / 23.0f), 0.5f);
  b2BodyDef def;
  TerrainCollider collider(scene.world.CreateBody(&def), nullptr);
  collider.Rebuild(dirt);
  int inDirt = 0;
  for (int s = 0; s < 200; ++s) {
    if (s < 100) for (int k = 0; k < 3; ++k) scene.water.Create(top + Vec2{-0.2f + k * 0.2f, 0.2f}, {0, -2}, kRadius);
    scene.Run(kDt);
    scene.water.ForEachActive([&](int, Vec2 p) { inDirt += dirt.Solid(p); });
  }
  EXPECT_EQ(inDirt, 0);
  EXPECT_GT(scene.CountBelow(3.0f), 60);  // about what the lower end holds
}

TEST(Water, FastParticlesDoNotTunnelThroughThinChains) {
  struct Case { const char* name; float speed; bool loop; };
  const Case cases[] = {{"slow loop", 3, true}, {"fast loop", 25, true}, {"fast open chain", 25, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SolverScene scene;
    b2BodyDef def;
    b2Body* body = scene.world.CreateBody(&def);
    b2ChainShape chain;
    // A slab 0.1 thick (half a particle), counter-clockwise; the open chain is its top alone.
    const b2Vec2 v[] = {{-20, -0.05f}, {20, -0.05f}, {20, 0.05f}, {-20, 0.05f}};
    const b2Vec2 top[] = {{20, 0.05f}, {-20, 0.05f}};
    if (c.loop) chain.CreateLoop(v, 4);
    else chain.CreateChain(top, 2, b2Vec2(21, 0.05f), b2Vec2(-21, 0.05f));
    body->CreateFixture(&chain, 0);
    scene.Block({-2, 0.5f}, 20, 200, {0, -c.speed});
    int tunnelled = 0;
    for (int s = 0; s < 75; ++s) {
      scene.Run(kDt);
      // The splash may run off the ends; under the slab is what counts.
      scene.water.ForEachActive([&](int, Vec2 p) { tunnelled += p.y < 0.05f && std::abs(p.x) < 20 - kRadius; });
    }
    EXPECT_EQ(tunnelled, 0);
  }
}

TEST(Water, FilteredFixturesLetParticlesThrough) {
  for (bool filtered : {false, true}) {
    SCOPED_TRACE(filtered ? "filtered" : "colliding");
    SolverScene scene;
    b2Body* floor = scene.StaticBox({0, 0}, {10, 0.25f});
    if (filtered) scene.water.SetCollisionFilter([floor](int, b2Fixture* f) { return f->GetBody() != floor; });
    scene.Block({-1, 1}, 10, 50);
    scene.Run(1.5f);
    EXPECT_EQ(scene.CountBelow(-0.25f), filtered ? 50 : 0);
  }
}

TEST(Water, SensorsReportContactsWithoutStoppingParticles) {
  SolverScene scene;
  scene.StaticBox({0, 0}, {10, 0.25f}, true, 77);
  scene.Block({-1, 1}, 10, 50);
  int sensorContacts = 0, wrong = 0;
  for (int s = 0; s < 75; ++s) {
    scene.Run(kDt);
    for (const ParticleContact& c : scene.water.Contacts()) {
      sensorContacts += c.IsSensor;
      wrong += !c.IsSensor || c.FixtureUserData != reinterpret_cast<void*>(77);
    }
    // Each pair at most once per step, however many substeps touched.
    auto contacts = scene.water.Contacts();
    EXPECT_EQ(std::unique(contacts.begin(), contacts.end(), [](auto& a, auto& b) { return a.Particle == b.Particle && a.Fixture == b.Fixture; }),
              contacts.end());
  }
  EXPECT_GT(sensorContacts, 50);
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(scene.CountBelow(-0.25f), 50);
}

TEST(Water, StreamPushesADynamicBox) {
  SolverScene scene;
  scene.StaticBox({0, -0.5f}, {10, 0.5f});
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position.Set(2, 0.25f);
  b2Body* box = scene.world.CreateBody(&def);
  b2PolygonShape shape;
  shape.SetAsBox(0.25f, 0.25f);
  box->CreateFixture(&shape, 1.0f)->SetFriction(0.3f);
  scene.Run(0.5f);  // settle
  const float x0 = box->GetPosition().x;
  for (int s = 0; s < 100; ++s) {
    for (int k = 0; k < 3; ++k) scene.water.Create({0, 0.1f + k * 0.19f}, {10, 0}, kRadius);
    scene.Run(kDt);
  }
  EXPECT_GT(box->GetPosition().x - x0, 0.3f);
}

TEST(Water, InactiveParticlesStayPutAndFreedSlotsAreReused) {
  SolverScene scene;
  scene.StaticBox({0, 0}, {3, 0.25f});
  const int a = scene.water.Create({0, 2}, {}, kRadius);
  const int b = scene.water.Create({1, 2}, {}, kRadius);
  scene.water.SetActive(a, false);
  scene.Run(1.0f);
  EXPECT_EQ(scene.water.Position(a), (Vec2{0, 2}));
  EXPECT_NEAR(scene.water.Position(b).y, 0.25f + kRadius, 0.03f);
  EXPECT_EQ(scene.water.ActiveCount(), 1);
  scene.water.Destroy(b);
  EXPECT_FALSE(scene.water.IsAlive(b));
  EXPECT_EQ(scene.water.Create({0, 0}, {}, kRadius), b);
  EXPECT_EQ(scene.water.Capacity(), 2);
}

namespace {
// Settings the scenes of bench/WaterScenes.h run with, when a test sets them (see water_scenes::Tune).
const ParticleSettings* g_sceneSettings = nullptr;
}  // namespace

template <>
void water_scenes::Tune<ParticleSolver>(ParticleSolver& water) {
  if (g_sceneSettings) water.SetSettings(*g_sceneSettings);
}

// The physics the water must keep, on the scenes the benchmarks measure (bench/WaterScenes.h).
TEST(WaterPhysics, AClosedShakenTankKeepsEveryParticle) {
  int count = 0;
  EXPECT_EQ(water_scenes::ShakenTankEscapes<ParticleSolver>(3.0f, &count), 0);
  EXPECT_GT(count, 100);
}

TEST(WaterPhysics, AThinMovingFloorHoldsItsWater) {
  // The level 12 platform moves at about 4 units/s and the trapdoor's tip at about 8.
  for (float speed : {4.0f, 8.0f, 10.0f}) {
    SCOPED_TRACE(speed);
    EXPECT_EQ(water_scenes::MovingFloorLeaks<ParticleSolver>(speed, 1.5f), 0);
  }
}

TEST(WaterPhysics, APouredPoolLevelsWithinADiameterInThreeSeconds) {
  const water_scenes::LevelResult r = water_scenes::PoolLevels<ParticleSolver>(3.0f);
  EXPECT_LE(r.spread, 2.0f * water_scenes::kRadius);
}

TEST(WaterPhysics, DeepWaterHoldsItsWeight) {
  const water_scenes::DeepResult r = water_scenes::DeepPool<ParticleSolver>(10.0f, 8.0f);
  EXPECT_GT(r.bottomSpacing, 0.95f * r.topSpacing);
}

TEST(WaterPhysics, DeepWaterComesToRest) {
  // Ten units deep: the slosh of the first settling dies out and nothing jitters at the floor.
  const water_scenes::DeepResult r = water_scenes::DeepPool<ParticleSolver>(10.0f, 20.0f);
  EXPECT_LT(r.rmsSpeed, 0.01f);
  EXPECT_LT(r.maxSpeed, 0.05f) << "fastest at " << r.fastest.x << ", " << r.fastest.y;
}

TEST(WaterPhysics, TheDamBreakFrontFollowsTheExperiment) {
  // A column 4 units square (about 500 particles). The benchmark prints the whole table; here the front
  // must stay within 15% of the measured one at a few times, as far as T = 2.5.
  const water_scenes::DamResult r = water_scenes::DamBreak<ParticleSolver>(4.0f);
  for (const water_scenes::DamRow& row : r.rows) {
    if (row.T > 2.55f) continue;
    SCOPED_TRACE(row.T);
    EXPECT_LT(row.error, 0.15f) << "simulated " << row.simulated << " against " << row.reference;
  }
}

namespace {

// A pool 3 wide and 2 deep between walls, settled 3 s, with the solids' share of the density set to
// `wallDensity`; optionally a sensor box sunk in it by the floor.
struct WallPool {
  b2World world{b2Vec2(0, -water_scenes::kGravity)};
  ParticleSolver water{&world};
  WallPool(float wallDensity, bool sensor, float gridPressure = 0.0f) {
    water_scenes::StaticBox(world, {1.5f, -0.5f}, {2.5f, 0.5f});
    water_scenes::StaticBox(world, {-0.5f, 2.0f}, {0.5f, 2.0f});
    water_scenes::StaticBox(world, {3.5f, 2.0f}, {0.5f, 2.0f});
    if (sensor) {
      b2BodyDef def;
      def.position.Set(1.5f, 0.3f);
      b2PolygonShape box;
      box.SetAsBox(0.5f, 0.3f);
      b2FixtureDef fd;
      fd.shape = &box;
      fd.isSensor = true;
      world.CreateBody(&def)->CreateFixture(&fd);
    }
    ParticleSettings s = water.Settings();
    s.WallDensity = wallDensity;
    s.GridPressure = gridPressure;
    water.SetSettings(s);
    water_scenes::FillBlock(water, 0.0f, 3.0f, 0.0f, 2.0f);
    water_scenes::Run(world, water, 3.0f);
  }
  // Spacing of the band on the floor against the spacing of a band in the middle of the pool.
  float FloorOverMiddle() {
    return water_scenes::BandSpacing(water, 0.0f, 3.0f, 0.0f, 0.5f) / water_scenes::BandSpacing(water, 0.5f, 2.5f, 0.7f, 1.2f);
  }
};

}  // namespace

TEST(WaterPhysics, WallDensityKeepsTheWaterByASolidAtTheSpacingOfTheRest) {
  // Without the solid's share, the water on the floor lacks density and is drawn tighter than the rest.
  EXPECT_LT(WallPool(0.0f, false).FloorOverMiddle(), 0.96f);
  WallPool pool(1.0f, false);
  EXPECT_NEAR(pool.FloorOverMiddle(), 1.0f, 0.02f);
  // A sensor is no solid: sunk in the water it adds nothing to its density, so the water moves bit for bit
  // as it does without it.
  WallPool withSensor(1.0f, true);
  for (int id = 0; id < pool.water.Capacity(); ++id) {
    ASSERT_EQ(pool.water.Position(id).x, withSensor.water.Position(id).x) << id;
    ASSERT_EQ(pool.water.Position(id).y, withSensor.water.Position(id).y) << id;
  }
}

TEST(WaterPhysics, TheGridSolveCarriesTheWeightAndKeepsEveryParticleInItsContainer) {
  // The optional incompressible grid solve changes every particle's velocity each substep: the swept
  // collision must still keep all of the water in a closed tank being shaken and in a thin moving cup.
  ParticleSettings settings;
  settings.GridPressure = 1.0f;
  g_sceneSettings = &settings;
  // And it carries the weight of the water: the water on the floor is not pressed tighter than the rest.
  EXPECT_GT(WallPool(0.0f, false, 1.0f).FloorOverMiddle(), 0.98f);
  int count = 0;
  EXPECT_EQ(water_scenes::ShakenTankEscapes<ParticleSolver>(3.0f, &count), 0);
  EXPECT_GT(count, 100);
  for (float speed : {4.0f, 10.0f, 20.0f}) {
    SCOPED_TRACE(speed);
    EXPECT_EQ(water_scenes::MovingFloorLeaks<ParticleSolver>(speed, 1.5f), 0);
  }
  g_sceneSettings = nullptr;
}

TEST(Water, StillWaterSubstepsLessThanAFallingDropAndApartFromIt) {
  // A shallow puddle and a drop falling far from it. The drop's group takes more substeps than the
  // puddle's, and the drop falls bit for bit as it does alone, whichever was made first.
  struct World {
    SolverScene scene;
    int drop = -1, puddle = -1;
    explicit World(int order) {
      scene.StaticBox({0, 0}, {8, 0.25f});
      const auto makeDrop = [&] { drop = scene.water.Create({6, 8}, {}, kRadius); };
      if (order == 1) makeDrop();
      if (order != 2) {
        puddle = scene.water.Capacity();
        scene.Block({-3, 0.25f + kRadius}, 16, 32);
      }
      if (order != 1) makeDrop();
    }
  };
  World puddleFirst(0), dropFirst(1), alone(2);
  bool split = false;
  for (int s = 0; s < 40; ++s) {
    SCOPED_TRACE(s);
    for (World* w : {&puddleFirst, &dropFirst, &alone}) w->scene.Run(kDt);
    const Vec2 p = alone.scene.water.Position(alone.drop);
    for (World* w : {&puddleFirst, &dropFirst}) {
      const Vec2 q = w->scene.water.Position(w->drop);
      ASSERT_EQ(std::memcmp(&p, &q, sizeof p), 0) << q.y << " against " << p.y << " alone";
      ASSERT_EQ(w->scene.water.SubstepsOf(w->drop), alone.scene.water.SubstepsOf(alone.drop));
    }
    for (int k = 0; k < 32; ++k)
      ASSERT_EQ(puddleFirst.scene.water.SubstepsOf(puddleFirst.puddle + k), dropFirst.scene.water.SubstepsOf(dropFirst.puddle + k));
    const int still = puddleFirst.scene.water.SubstepsOf(puddleFirst.puddle);
    split |= still >= 1 && still < puddleFirst.scene.water.SubstepsOf(puddleFirst.drop);
  }
  EXPECT_TRUE(split);
  EXPECT_GE(puddleFirst.scene.water.LastGroups(), 2);
  EXPECT_LT(puddleFirst.scene.water.SubstepsOf(puddleFirst.puddle), puddleFirst.scene.water.SubstepsOf(puddleFirst.drop));
}

TEST(Water, HostileNumbersLeaveTheRestOfTheWaterAlone) {
  // Particles far beyond any level, at infinity or undefined, and absurd speeds: the grid and the
  // fixture cache clamp their cells, and the ordinary particle still lands on the floor.
  SolverScene scene;
  scene.StaticBox({0, 0}, {3, 0.25f});
  const int normal = scene.water.Create({0, 1}, {}, kRadius);
  scene.water.Create({1e30f, -1e30f}, {1e30f, 0}, kRadius);
  scene.water.Create({3e9f, 2e9f}, {}, kRadius);
  scene.water.Create({INFINITY, 0}, {}, kRadius);
  scene.water.Create({NAN, NAN}, {NAN, 0}, NAN);
  scene.water.Create({0.5f, 1}, {-INFINITY, 1e38f}, kRadius);
  scene.Run(1.0f);
  EXPECT_NEAR(scene.water.Position(normal).y, 0.25f + kRadius, 0.03f);
}

TEST(Water, FastParticlesMeetWaterAsIfTheNeighbourListWereBuiltEverySweep) {
  // A particle that outruns the neighbour list finds its pairs anew each sweep: with the still water
  // through the grid of the last build (dense, or hashed when the water is spread far apart) and with
  // other fast particles among themselves. Each must push into the water it meets just as it does
  // when the list is built again every sweep, and not pass through it.
  struct Shot { Vec2 from, velocity; };
  struct Case { const char* name; std::vector<Shot> shots; bool spreadFar; };
  const Case cases[] = {
      {"into a still block from the side", {{{-1.5f, 0.3f}, {15, 0}}}, false},
      {"into a still block from above", {{{0.4f, 3}, {0, -18}}}, false},
      {"into a still block from above, hashed grid", {{{0.4f, 3}, {0, -18}}}, true},
      {"two fast ones head on, away from the block", {{{-1.2f, 3}, {6, 0}}, {{1.2f, 3}, {-6, 0}}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    struct Run {
      b2World world{b2Vec2(0, 0)};
      ParticleSolver water{&world};
    };
    Run kept, everySweep;
    for (Run* r : {&kept, &everySweep}) r->water.SetGravity({0, 0});
    ParticleSettings loose = kept.water.Settings();
    loose.LooseShare = 1.0f;  // however many outrun the list, it is never picked or built again
    kept.water.SetSettings(loose);
    ParticleSettings rebuild = everySweep.water.Settings();
    rebuild.Skin = 0.0f;
    rebuild.LooseShare = 0.0f;
    everySweep.water.SetSettings(rebuild);
    std::vector<int> shots;
    for (Run* r : {&kept, &everySweep}) {
      for (int k = 0; k < 12; ++k)  // a still block, four wide and three high, hexagonally packed
        r->water.Create({(k % 4) * 2 * kRadius + (k / 4 % 2) * kRadius, (k / 4) * 1.7320508f * kRadius}, {}, kRadius);
      if (c.spreadFar) r->water.Create({500, 0}, {}, kRadius);
      for (int s = 0; s < 100; ++s) r->water.Step(kDt);  // until the block holds still
      shots.clear();
      for (const Shot& s : c.shots) shots.push_back(r->water.Create(s.from, s.velocity, kRadius));
    }
    const int steps = 15;
    int keptBuilds = 0;
    for (int s = 0; s < steps; ++s) {
      for (Run* r : {&kept, &everySweep}) r->water.Step(kDt);
      keptBuilds += kept.water.LastNeighbourBuilds();
    }
    EXPECT_EQ(keptBuilds, 1) << "only the first step should have built the list";
    for (int id = 0; id < kept.water.Capacity(); ++id) {
      SCOPED_TRACE(id);
      const Vec2 a = kept.water.Position(id), b = everySweep.water.Position(id);
      EXPECT_NEAR(a.x, b.x, 0.005f);
      EXPECT_NEAR(a.y, b.y, 0.005f);
    }
    for (size_t k = 0; k < shots.size(); ++k) {
      const Vec2 free = c.shots[k].from + c.shots[k].velocity * (steps * kDt);
      const Vec2 d = kept.water.Position(shots[k]) - free;
      EXPECT_GT(std::sqrt(d.x * d.x + d.y * d.y), 4 * kRadius) << "shot " << k << " passed through";
    }
  }
}
