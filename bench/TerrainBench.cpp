// One dig stamp plus the collider update on a full-screen dirt mask.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "platform/terrain/TerrainCollider.h"
#include "platform/terrain/TerrainMask.h"

namespace {

constexpr float kScreenW = 10.8f, kScreenH = 19.2f;
constexpr float kCell = 0.05f;
constexpr float kStamp = 0.82f;
constexpr float kStride = 0.3f;

// A finger dragging in long diagonal strokes, bouncing off the screen edges.
struct Finger {
  Vec2 p{1.0f, 1.0f}, dir{0.6f, 0.8f};
  Vec2 Next() {
    Vec2 q = p + dir * kStride;
    if (q.x < 0.5f || q.x > kScreenW - 0.5f) { dir.x = -dir.x; q = p + dir * kStride; }
    if (q.y < 0.5f || q.y > kScreenH - 0.5f) { dir.y = -dir.y; q = p + dir * kStride; }
    return q;
  }
};

struct Ground {
  b2World world{b2Vec2(0, -15)};
  b2Body* body;
  std::unique_ptr<TerrainMask> mask;
  std::unique_ptr<TerrainCollider> collider;
  Ground() {
    b2BodyDef def;
    body = world.CreateBody(&def);
    Reset();
  }
  void Reset() {
    collider.reset();
    mask = std::make_unique<TerrainMask>(std::vector<Vec2>{{0, 0}, {kScreenW, 0}, {kScreenW, kScreenH}, {0, kScreenH}}, kCell);
    collider = std::make_unique<TerrainCollider>(body, nullptr);
    collider->Rebuild(*mask);
  }
};

// Each iteration is one frame: a cut, the collider update, and the world step that lets Box2D's
// broadphase take in the new chains (it buffers them until then, and a long unstepped run of cuts
// makes fixture removal quadratic). cut_us counts the cut and rebuild alone.
void CutLoop(benchmark::State& state, Ground& g, Finger& f) {
  int sinceReset = 0;
  double cutMs = 0;
  for (auto _ : state) {
    const Vec2 a = f.p, b = f.Next();
    f.p = b;
    const auto t0 = std::chrono::steady_clock::now();
    g.mask->CutCapsule(a, b, kStamp);
    g.collider->Rebuild(*g.mask);
    cutMs += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    g.world.Step(0.02f, 8, 3);
    if (++sinceReset == 300) {  // the screen is mostly dug by then
      state.PauseTiming();
      g.Reset();
      sinceReset = 0;
      state.ResumeTiming();
    }
  }
  state.counters["cut_us"] = state.iterations() ? cutMs / static_cast<double>(state.iterations()) : 0.0;
  state.counters["fixtures"] = g.collider->FixtureCount();
  state.counters["vertices"] = g.collider->VertexCount();
}

void BM_TerrainCutFresh(benchmark::State& state) {
  Ground g;
  Finger f;
  CutLoop(state, g, f);
}

// The same drag over ground already criss-crossed by channels: more outline per chunk to redo.
void BM_TerrainCutDug(benchmark::State& state) {
  Ground g;
  Finger f;
  for (int k = 0; k < 40; ++k) {
    const float y = 0.8f + k * 0.47f;
    g.mask->CutCapsule({0.3f, y}, {kScreenW - 0.3f, y + std::sin(k * 1.3f)}, 0.3f);
  }
  g.collider->Rebuild(*g.mask);
  CutLoop(state, g, f);
}

void BM_TerrainFullBuild(benchmark::State& state) {
  Ground g;
  for (auto _ : state) {
    g.collider->Clear();
    g.collider->Rebuild(*g.mask);
    g.world.Step(0.02f, 8, 3);
  }
}

}  // namespace

BENCHMARK(BM_TerrainCutFresh)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TerrainCutDug)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TerrainFullBuild)->Unit(benchmark::kMicrosecond);
