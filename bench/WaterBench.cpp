// Water step cost on a settled pile in a basin, against the same pile as plain Box2D circle bodies.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cstdio>
#include <map>
#include <memory>
#include <type_traits>

#include "bench/BenchClock.h"
#include "bench/LegacyParticleSolver.h"
#include "bench/WaterTune.h"
#include "platform/water/internal/ParticleSolver.h"

namespace {

// Measures the mean cost of one simulation step for n particles heaped in a basin, for two water
// solvers and for Box2D circles. Each scene builds a new world, adds the basin, places particles
// with Spawn, runs the settling steps untimed and only then hands the step to TimeSteps. The mean
// goes to the benchmark's counters and into g_results under n, and the destructor of g_results
// prints the comparison table when the program ends.
constexpr float kStepSeconds = 0.02f;
constexpr float kParticleRadius = 0.09f;
constexpr float kBasinGravity = -15.0f;
// 150 steps of 0.02 s let the pile fall and settle for 3 simulated seconds before timing starts.
constexpr int kSettleSteps = 150;
constexpr float kBasinWidth = 8.0f;

// The floor's top lies at y = 0 and the walls' inner faces at x = -4 and 4: each wall is centred
// 4.5 out with a half-width of 0.5. The walls reach y = 24 and the top is open. One shape object
// serves all three fixtures because CreateFixture clones it.
void AddBasin(b2World& world) {
  b2BodyDef def;
  b2Body* body = world.CreateBody(&def);
  b2PolygonShape box;
  box.SetAsBox(kBasinWidth * 0.5f + 0.5f, 0.5f, b2Vec2(0, -0.5f), 0);
  body->CreateFixture(&box, 0);
  for (float side : {-1.0f, 1.0f}) {
    box.SetAsBox(0.5f, 12, b2Vec2(side * (kBasinWidth * 0.5f + 0.5f), 12), 0);
    body->CreateFixture(&box, 0);
  }
}

// Fills rows from the floor up. The gap is 0.198, wider than the 0.18 diameter, so nothing starts
// overlapped, and 7.82 / 0.198 gives 39 columns. Particle 39 therefore opens row 1 at x = -3.87, y
// = 0.338, with odd rows shifted by 0.03.
Vec2 Spawn(int k) {
  const float gap = 2.2f * kParticleRadius;
  const int columns = static_cast<int>((kBasinWidth - 2 * kParticleRadius) / gap);
  return {-kBasinWidth * 0.5f + kParticleRadius + 0.01f + (k % columns) * gap + (k / columns % 2) * 0.03f,
          kParticleRadius + 0.05f + (k / columns) * gap};
}

// Per-step times from the last run of each scene, for the closing table.
struct Results {
  std::map<int, double> water, uniform, legacy, box2d, box2dDiscrete;
  ~Results() {
    if (water.empty()) return;
    std::printf("\n%10s %10s %10s %10s %10s %10s %10s %10s\n", "particles", "water ms", "4 each ms", "old ms",
                "new/old", "Box2D ms", "no-CCD ms", "Box2D/new");
    // A scene that did not run for this count, for instance because it was filtered out, shows as
    // 0.
    auto get = [](const std::map<int, double>& m, int n) { auto it = m.find(n); return it == m.end() ? 0.0 : it->second; };
    for (auto& [n, w] : water) {
      const double old = get(legacy, n), b = get(box2d, n), bd = get(box2dDiscrete, n), u = get(uniform, n);
      // The two ratios run opposite ways: new/old below 1 means the new solver is faster, while
      // Box2D/new above 1 means Box2D is slower.
      std::printf("%10d %10.3f %10.3f %10.3f %9.2fx %10.3f %10.3f %9.1fx\n", n, w, u, old, old > 0 ? w / old : 0.0, b,
                  bd, b / w);
    }
  }
} g_results;

// Sums the ThreadMs difference around each call and divides by the number of calls; the benchmark
// library decides how many through the loop over state.
template <typename StepFn>
double TimeSteps(benchmark::State& state, StepFn&& step) {
  double total = 0;
  int64_t steps = 0;
  for (auto _ : state) {
    const double t0 = ThreadMs();
    step();
    total += ThreadMs() - t0;
    ++steps;
  }
  return steps ? total / steps : 0.0;
}

template <typename Solver>
void WaterStep(benchmark::State& state, std::map<int, double>& out, bool uniform = false) {
  const int n = static_cast<int>(state.range(0));
  b2World world(b2Vec2(0, kBasinGravity));
  AddBasin(world);
  // Declared after the world it points to, so it is destroyed first.
  Solver water(&world);
  water.SetGravity({0, kBasinGravity});
  if constexpr (std::is_same_v<Solver, ParticleSolver>) {
    auto tuned = water.Settings();
    if (ApplyWaterTune(tuned)) water.SetSettings(tuned);
    if (uniform) {
      auto s = water.Settings();
      // Raising the minimum to Substeps leaves no room for fewer. This follows the tuning so that
      // a Substeps value from the environment is the one used.
      s.MinSubsteps = s.Substeps;
      water.SetSettings(s);
    }
  }
  for (int k = 0; k < n; ++k) water.Create(Spawn(k), {}, kParticleRadius);
  for (int s = 0; s < kSettleSteps; ++s) water.Step(kStepSeconds);
  int64_t substeps = 0, steps = 0, builds = 0, gridIterations = 0;
  const double ms = TimeSteps(state, [&] {
    water.Step(kStepSeconds);
    // Both branches count particle substeps: a solver with only a per-step figure has it
    // multiplied by n. Dividing by steps * n later gives the mean per particle, so 1000 particles
    // taking 4 substeps over 10 steps make 40000 / 10000 = 4.
    if constexpr (requires { water.LastParticleSubsteps(); }) substeps += static_cast<int64_t>(water.LastParticleSubsteps());
    else substeps += water.LastSubsteps() * n;
    if constexpr (requires { water.LastNeighbourBuilds(); }) builds += water.LastNeighbourBuilds();
    if constexpr (requires { water.LastGridIterations(); }) gridIterations += water.LastGridIterations();
    ++steps;
  });
  if constexpr (requires { water.LastNeighbourBuilds(); })
    state.counters["neighbour_builds"] = steps ? static_cast<double>(builds) / steps : 0;
  // Conjugate gradient iterations of the optional grid solve, summed over a step's substeps.
  if constexpr (requires { water.LastGridIterations(); })
    if (gridIterations > 0) state.counters["grid_iterations"] = static_cast<double>(gridIterations) / steps;
  out[n] = ms;
  state.counters["ms_per_step"] = ms;
  state.counters["substeps"] = steps ? static_cast<double>(substeps) / static_cast<double>(steps * n) : 0;
  // Measured to the highest particle's centre, without its radius.
  float top = 0;
  water.ForEachActive([&](int, Vec2 p) { top = std::max(top, p.y); });
  state.counters["pile_height"] = top;
}

void BM_WaterStep(benchmark::State& state) { WaterStep<ParticleSolver>(state, g_results.water); }
// The same solver with every particle taking the most substeps, as before substeps were chosen per group.
void BM_WaterStepUniform(benchmark::State& state) { WaterStep<ParticleSolver>(state, g_results.uniform, true); }
// The solver this one replaced (hard discs, no pressure), kept in bench/ for this comparison.
void BM_LegacyWaterStep(benchmark::State& state) { WaterStep<LegacyParticleSolver>(state, g_results.legacy); }

// Box2D circles, with continuous collision (its default) and without: most of the time of a dense
// pile of circles with it on is spent in its time-of-impact solver.
void Box2DCircles(benchmark::State& state, bool continuous) {
  const int n = static_cast<int>(state.range(0));
  b2World world(b2Vec2(0, kBasinGravity));
  world.SetAllowSleeping(false);  // water never sleeps; compare like with like
  world.SetContinuousPhysics(continuous);
  AddBasin(world);
  b2CircleShape circle;
  circle.m_radius = kParticleRadius;
  b2FixtureDef fd;
  fd.shape = &circle;
  fd.density = 1.0f;
  fd.friction = 0.05f;
  for (int k = 0; k < n; ++k) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    const Vec2 p = Spawn(k);
    def.position.Set(p.x, p.y);
    world.CreateBody(&def)->CreateFixture(&fd);
  }
  for (int s = 0; s < kSettleSteps; ++s) world.Step(kStepSeconds, 8, 3);
  const double ms = TimeSteps(state, [&] { world.Step(kStepSeconds, 8, 3); });
  (continuous ? g_results.box2d : g_results.box2dDiscrete)[n] = ms;
  state.counters["ms_per_step"] = ms;
}

void BM_Box2DCircles(benchmark::State& state) { Box2DCircles(state, true); }
void BM_Box2DCirclesNoCCD(benchmark::State& state) { Box2DCircles(state, false); }

}  // namespace

// The arguments are particle counts and also the table's keys, so the scenes need the same counts
// for their rows to pair up.
BENCHMARK(BM_WaterStep)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WaterStepUniform)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LegacyWaterStep)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Box2DCirclesNoCCD)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Box2DCircles)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);
