// Counts the heap allocations made on this thread while a WaterAllocationCounter is alive, by replacing
// the global operator new of its own test binary, douse_alloc_tests (a plain malloc underneath, so the
// sanitizers still see every block; the other tests keep the sanitizers' new and delete, which also
// catch a block freed by the wrong form of delete).
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "platform/water/internal/ParticleSolver.h"

namespace {
thread_local long t_waterAllocCounting = 0;
thread_local long t_waterAllocCount = 0;

void* WaterAllocCounted(std::size_t n) {
  if (t_waterAllocCounting > 0) ++t_waterAllocCount;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}

struct WaterAllocationCounter {
  WaterAllocationCounter() { t_waterAllocCount = 0; ++t_waterAllocCounting; }
  ~WaterAllocationCounter() { --t_waterAllocCounting; }
  long Count() const { return t_waterAllocCount; }
};
}  // namespace

// Every form that a plain delete may free is replaced, so the sanitizers see each block freed the way
// it was taken (their own nothrow forms would otherwise meet our delete).
void* operator new(std::size_t n) { return WaterAllocCounted(n); }
void* operator new[](std::size_t n) { return WaterAllocCounted(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  if (t_waterAllocCounting > 0) ++t_waterAllocCount;
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  if (t_waterAllocCounting > 0) ++t_waterAllocCount;
  return std::malloc(n ? n : 1);
}
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

TEST(WaterAllocation, ASteadyStepTakesNothingFromTheHeap) {
  // A pool in a basin with a plate moving through it and a sensor over it, splashed every few steps,
  // so the steps build and pick the neighbour lists, find loose particles' pairs, sweep against a
  // moving body and report contacts. Once the buffers have grown, a step allocates nothing, with the
  // optional grid solve off and on.
  for (float grid : {0.0f, 1.0f}) {
    SCOPED_TRACE(grid);
    b2World world(b2Vec2(0, -15));
    auto box = [&](b2BodyType type, b2Vec2 centre, b2Vec2 half, bool sensor) {
      b2BodyDef def;
      def.type = type;
      def.position = centre;
      b2Body* body = world.CreateBody(&def);
      b2PolygonShape shape;
      shape.SetAsBox(half.x, half.y);
      b2FixtureDef fd;
      fd.shape = &shape;
      fd.isSensor = sensor;
      body->CreateFixture(&fd);
      return body;
    };
    box(b2_staticBody, {0, -0.25f}, {3, 0.25f}, false);
    box(b2_staticBody, {-3.25f, 2}, {0.25f, 2.5f}, false);
    box(b2_staticBody, {3.25f, 2}, {0.25f, 2.5f}, false);
    box(b2_staticBody, {0, 1.6f}, {3, 0.2f}, true);
    b2Body* plate = box(b2_kinematicBody, {-2, 0.5f}, {0.05f, 0.3f}, false);
    ParticleSolver water(&world);
    water.SetCollisionFilter([](int, b2Fixture*) { return true; });
    ParticleSettings settings = water.Settings();
    settings.GridPressure = grid;
    water.SetSettings(settings);
    std::vector<int> ids;
    for (int k = 0; k < 600; ++k) ids.push_back(water.Create({-2.9f + (k % 30) * 0.19f, 0.1f + (k / 30) * 0.17f}, {}, 0.09f));
    int step = 0, builds = 0, picks = 0, solves = 0;
    auto run = [&](int steps) {
      for (int s = 0; s < steps; ++s, ++step) {
        plate->SetLinearVelocity({step / 50 % 2 ? -2.0f : 2.0f, 0});
        if (step % 10 == 0)
          for (int k = 0; k < 20; ++k) water.SetVelocity(ids[(step * 7 + k * 29) % ids.size()], {k % 2 ? 3.0f : -3.0f, 9});
        world.Step(0.02f, 8, 3);
        water.Step(0.02f);
        builds += water.LastNeighbourBuilds();
        picks += water.LastPairPicks();
        solves += water.LastGridIterations() > 0;
      }
    };
    run(150);
    long allocations = 0;
    builds = picks = solves = 0;
    {
      WaterAllocationCounter counter;
      run(60);
      allocations = counter.Count();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(builds, 0);
    EXPECT_GT(picks, builds);
    EXPECT_EQ(solves > 0, grid > 0.0f);
    EXPECT_FALSE(water.Contacts().empty());
  }
}
