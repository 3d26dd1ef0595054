// The dam break in incompressible, inviscid water (bench/DamBreakReference.h) against the Martin and Moyce
// experiment, the same table the particle water is held to: how near ideal water released at once comes,
// how that changes with the grid, and how much a gate lifted from the floor or a later start moves it.
// Each runs once; the figures are counters and printed tables.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "bench/DamBreakReference.h"
#include "bench/WaterScenes.h"

namespace {

using dam_reference::FrontAt;
using dam_reference::Options;
using dam_reference::Result;

constexpr double kShifts[] = {0.05, 0.1, 0.15};
constexpr double kStudyTimes[] = {0.84, 1.19, 2.0, 2.98};

struct Errors { double max = 0, early = 0, late = 0; };

// The experiment's table against the front read `shift` later: the largest error, the largest at
// T <= 1.2 and the largest at T >= 2.
Errors Compare(const Result& r, double shift, bool print) {
  Errors e;
  if (print) std::printf("%6s %10s %10s %8s\n", "T", "reference", "simulated", "error");
  for (const water_scenes::DamPoint& ref : water_scenes::kMartinMoyce) {
    const double z = FrontAt(r, ref.T - shift);
    const double err = std::abs(z - ref.Z) / ref.Z;
    if (print) std::printf("%6.2f %10.2f %10.3f %+7.1f%%\n", ref.T, ref.Z, z, 100 * (z - ref.Z) / ref.Z);
    e.max = std::max(e.max, err);
    if (ref.T <= 1.2) e.early = std::max(e.early, err);
    if (ref.T >= 2.0) e.late = std::max(e.late, err);
  }
  return e;
}

Result RunWith(int cells, double gateSpeed) {
  Options o;
  o.cells = cells;
  o.gateSpeed = gateSpeed;
  for (const water_scenes::DamPoint& ref : water_scenes::kMartinMoyce) {
    o.sampleT.push_back(ref.T);
    for (double s : kShifts) o.sampleT.push_back(ref.T - s);
  }
  for (double T : kStudyTimes) o.sampleT.push_back(T);
  return dam_reference::RunDamBreak(o);
}

void Report(benchmark::State& state, const Result& r, const char* title) {
  std::printf("\n%s, %d cells across the column, %d particles, %d steps, %.1f solver iterations a step "
              "(at most %d)\n",
              title, static_cast<int>(state.range(0)), r.particles, r.steps,
              static_cast<double>(r.solverIterations) / std::max(1, r.steps), r.worstIterations);
  const Errors e = Compare(r, 0.0, true);
  state.counters["max_error"] = e.max;
  state.counters["error_early"] = e.early;
  state.counters["error_late"] = e.late;
  for (double T : kStudyTimes) {
    char name[32];
    std::snprintf(name, sizeof name, "front_%03d", static_cast<int>(T * 100 + 0.5));
    state.counters[name] = FrontAt(r, T);
  }
  // What must hold: the water's area kept, no energy gained, and the late front near the shallow-water
  // speed 2 sqrt(g a) (in units of sqrt(g a): dZ/dT times sqrt 2).
  double volumeLow = 1, packingLow = 1, packingHigh = 1, energyHigh = 0, furthestAhead = 0;
  for (const dam_reference::Sample& s : r.samples) {
    volumeLow = std::min(volumeLow, s.volume);
    packingLow = std::min(packingLow, s.packing);
    packingHigh = std::max(packingHigh, s.packing);
    if (s.T >= 0.2) energyHigh = std::max(energyHigh, s.energy);
    furthestAhead = std::max(furthestAhead, s.furthest - s.front);
  }
  // The particles are kept one by one; how closely they pack inside the water tells whether it keeps its
  // volume. The level set's area also falls as the surface lengthens round a thin tongue.
  state.counters["packing_low"] = packingLow;
  state.counters["packing_high"] = packingHigh;
  state.counters["levelset_area_low"] = volumeLow;
  state.counters["energy_high"] = energyHigh;
  state.counters["energy_last"] = r.samples.back().energy;
  state.counters["late_speed"] = (FrontAt(r, 2.98) - FrontAt(r, 2.51)) / (2.98 - 2.51) * std::sqrt(2.0);
  state.counters["drop_ahead"] = furthestAhead;  // the furthest lone water beyond the front, over a
  state.counters["worst_residual"] = r.worstResidual;
}

void BM_DamBreakReference(benchmark::State& state) {
  Result r;
  for (auto _ : state) r = RunWith(static_cast<int>(state.range(0)), 0.0);
  Report(state, r, "Dam break, incompressible reference, released at once");
  for (double s : kShifts) {
    std::printf("The same front read %.2f T later\n", s);
    const Errors e = Compare(r, s, true);
    char name[32];
    std::snprintf(name, sizeof name, "max_error_later_%03d", static_cast<int>(s * 100 + 0.5));
    state.counters[name] = e.max;
  }
}

// The gate's bottom edge rises from the floor at range(1) / 2 times sqrt(g a).
void BM_DamBreakReferenceGate(benchmark::State& state) {
  Result r;
  const double speed = static_cast<double>(state.range(1)) * 0.5;
  for (auto _ : state) r = RunWith(static_cast<int>(state.range(0)), speed);
  char title[96];
  std::snprintf(title, sizeof title, "Dam break, incompressible reference, gate rising at %.1f sqrt(g a)", speed);
  Report(state, r, title);
  state.counters["gate_speed"] = speed;
}

// 16 to 64 cells take seconds; 128 takes about half a minute, 256 about seven, so those run only when
// asked for: DAM_REFERENCE_CELLS="128 256" adds them to the release at once and to the gate.
std::vector<int> DamBreakCells(std::vector<int> cells) {
  if (const char* env = std::getenv("DAM_REFERENCE_CELLS")) {
    std::istringstream in(env);
    int n = 0;
    while (in >> n)
      if (n >= 4) cells.push_back(n);
  }
  return cells;
}

void DamBreakResolutions(benchmark::internal::Benchmark* b) {
  for (int cells : DamBreakCells({16, 32, 64})) b->Arg(cells);
}

void GateRuns(benchmark::internal::Benchmark* b) {
  for (int cells : DamBreakCells({32, 64}))
    for (int speed : {8, 4, 2, 1}) b->Args({cells, speed});
}

}  // namespace

BENCHMARK(BM_DamBreakReference)->Apply(DamBreakResolutions)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DamBreakReferenceGate)->Apply(GateRuns)->Iterations(1)->Unit(benchmark::kMillisecond);
