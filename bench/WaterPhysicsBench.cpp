// How well the particle water behaves as water, on today's solver and on the solver it replaced: the dam
// break against the Martin and Moyce experiment, a pool levelling, a deep pool at rest, a shaken closed
// tank and a cup on a fast moving floor. Each runs once; the figures are counters, the dam break also
// prints its table.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/LegacyParticleSolver.h"
#include "bench/WaterScenes.h"
#include "bench/WaterTune.h"
#include "platform/water/internal/ParticleSolver.h"

// Settings may be tried out from the environment: WATER_TUNE="Stiffness=0.3 Substeps=4" (bench/WaterTune.h).
template <>
void water_scenes::Tune<ParticleSolver>(ParticleSolver& water) {
  ParticleSettings s = water.Settings();
  if (ApplyWaterTune(s)) water.SetSettings(s);
}

namespace {

using namespace water_scenes;

template <typename Solver>
void BM_DamBreak(benchmark::State& state, const char* name) {
  DamResult r;
  for (auto _ : state) r = DamBreak<Solver>(static_cast<float>(state.range(0)) * 0.5f);
  std::printf("\nDam break, %s solver, a = %.1f (Martin and Moyce 1952, square column), at rest %.3f a high\n", name,
              static_cast<float>(state.range(0)) * 0.5f, r.restHeight);
  std::printf("%6s %10s %10s %8s %8s\n", "T", "reference", "simulated", "error", "energy");
  for (const DamRow& row : r.rows)
    std::printf("%6.2f %10.2f %10.2f %7.1f%% %8.2f\n", row.T, row.reference, row.simulated, 100 * row.error, row.energyRatio);
  state.counters["max_error"] = r.maxError;
  // Kinetic energy against the potential energy given up, at the first and the last reference time.
  state.counters["energy_first"] = r.rows.front().energyRatio;
  state.counters["energy_last"] = r.rows.back().energyRatio;
  state.counters["rest_height"] = r.restHeight;  // the column's height at rest against a
}

template <typename Solver>
void BM_PoolLevels(benchmark::State& state) {
  LevelResult r;
  for (auto _ : state) r = PoolLevels<Solver>(static_cast<float>(state.range(0)));
  state.counters["spread_diameters"] = r.spread / (2 * kRadius);
  state.counters["particles"] = r.particles;
}

template <typename Solver>
void BM_DeepPool(benchmark::State& state) {
  DeepResult r;
  for (auto _ : state) r = DeepPool<Solver>(10.0f, static_cast<float>(state.range(0)));
  state.counters["bottom_spacing_d"] = r.bottomSpacing / (2 * kRadius);
  state.counters["top_spacing_d"] = r.topSpacing / (2 * kRadius);
  state.counters["bottom_vs_top"] = r.topSpacing > 0 ? r.bottomSpacing / r.topSpacing : 0;
  state.counters["rms_speed"] = r.rmsSpeed;
  state.counters["bounce"] = r.bounce;
  state.counters["max_speed"] = r.maxSpeed;
  state.counters["fastest_x"] = r.fastest.x;
  state.counters["fastest_y"] = r.fastest.y;
  state.counters["height"] = r.height;
  state.counters["particles"] = r.particles;
}

template <typename Solver>
void BM_ShakenTank(benchmark::State& state) {
  int escaped = 0, count = 0;
  for (auto _ : state) escaped = ShakenTankEscapes<Solver>(3.0f, &count);
  state.counters["escaped"] = escaped;
  state.counters["particles"] = count;
}

template <typename Solver>
void BM_MovingFloor(benchmark::State& state) {
  int leaked = 0, count = 0;
  for (auto _ : state) leaked = MovingFloorLeaks<Solver>(static_cast<float>(state.range(0)), 1.5f, &count);
  state.counters["leaked"] = leaked;
  state.counters["particles"] = count;
}

void BM_DamBreakNew(benchmark::State& state) { BM_DamBreak<ParticleSolver>(state, "new"); }
void BM_DamBreakOld(benchmark::State& state) { BM_DamBreak<LegacyParticleSolver>(state, "old"); }

}  // namespace

BENCHMARK(BM_DamBreakNew)->Arg(4)->Arg(6)->Arg(8)->Arg(12)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DamBreakOld)->Arg(6)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_PoolLevels, ParticleSolver)->Arg(3)->Arg(6)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_PoolLevels, LegacyParticleSolver)->Arg(3)->Arg(6)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_DeepPool, ParticleSolver)->Arg(8)->Arg(20)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_DeepPool, LegacyParticleSolver)->Arg(8)->Arg(20)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ShakenTank, ParticleSolver)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ShakenTank, LegacyParticleSolver)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_MovingFloor, ParticleSolver)->Arg(4)->Arg(10)->Arg(20)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_MovingFloor, LegacyParticleSolver)->Arg(4)->Arg(10)->Arg(20)->Iterations(1)->Unit(benchmark::kMillisecond);
