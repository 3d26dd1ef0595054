// A full headless frame of the game as it runs: input, physics, water, game logic and drawing into the
// offscreen 540x960 software renderer. The game scene is built as the binary builds it, a level is
// made by the script verb `level`, and every iteration is one `Engine::Frame`.
//  - every shipped map (`BM_FrameLevel/N`, level N of the table a fresh store plays), from the first
//    stroke of its solution to a second after the win (at most 15 s): the survey that picks the heaviest;
//  - the heaviest shipped level (`kHeaviestLevel`, the survey's slowest) the same way, and level 15 (the
//    heaviest before the table grew) for 300 frames after its solution, as it was measured before;
//  - a stress level: level 15 with 1000 particles resting in a basin across the bottom.
// Counters: `frame_ms` (wall time, what a player waits for) and `cpu_ms` (this thread's processor time,
// which a loaded machine inflates less), both means over the measured frames, and `particles`; the
// stages of `cpu_ms` (StageClock): `input_ms`, `physics_ms`, `water_ms` (the particle step), `logic_ms`,
// `picture_ms` (the water's picture and dug ground painted) and `draw_ms`; `composited`, the draws the
// composited bottom of the world stood for per frame, and `rebuilds`, how often it was made;
// `neighbour_builds`, the water's neighbour list builds per frame, and `pair_picks`, its sweep lists picked.
// The `Plain` runs are the same with the renderer's fast paths off: every draw drawn every frame.
// The game is seeded with a fixed number (kBenchSeed), so a level is won on the same frame every run.
// With DOUSE_BENCH_SHOTS set to a folder, each benchmark saves its last frame there (stress1000.png, level4_played_plain.png and so on), for
// comparing what the drawing looks like before and after a change.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "bench/BenchClock.h"
#include "bench/HeadlessStart.h"
#include "bench/WaterTune.h"
#include "analytics/GAWrapper.h"
#include "app/game/GameModule.h"
#include "data/Game.h"
#include "data/LevelManager.h"
#include "data/User.h"
#include "economy/SkinManager.h"
#include "framework/EventManager.h"
#include "framework/Singleton.h"
#include "gameplay/GamePlay.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PlatformRuntime.h"
#include "platform/PrefStore.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/StageClock.h"
#include "platform/ScriptRunner.h"
#include "platform/Time.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Renderer.h"
#include "platform/water/WaterParticle.h"
#include "platform/water/WaterSystem.h"
#include "platform/water/internal/ParticleSolver.h"

namespace {

void ResetGame() {
  Game::Reset();
  Singleton<User>::Destroy();
  Singleton<SkinManager>::Destroy();
  Singleton<LevelManager>::Destroy();
  Singleton<EventManager>::Destroy();
  GAWrapper::ResetForTests();
  AnalyticsSdk::Close();
}

bool RunScript(const std::string& text) {
  ScriptRunner script(ScriptRunner::Parse(text, "bench"), "bench");
  while (script.BeforeFrame()) {
    if (!PlatformRuntime::PumpEvents()) return false;
    Engine::Get().Frame(Engine::kHeadlessStep);
  }
  return script.ExitCode() == 0;
}

SceneObject* Wall(Vec2 centre, Vec2 size) {
  SceneObject* o = SceneObject::Create("BenchBasin");
  o->SetPosition(Vec3(centre));
  o->AddComponent<BoxCollider2D>()->SetSize(size);
  return o;
}

// The map of the table the frame survey found slowest to play (see docs/PERFORMANCE.md).
constexpr int kHeaviestLevel = 4;
// A played level is measured until this many frames after its win, at most kMaxPlayFrames in all.
constexpr int kFramesAfterWin = 60;
constexpr int kMaxPlayFrames = 900;
// In place of the wall clock, for every generator the game seeds from it.
constexpr int kBenchSeed = 20261224;

bool LevelWon() {
  GamePlay* game = GamePlay::Instance();
  return game && game->GameState == GameState::Result;
}

// untilWon: one benchmark iteration plays the level to kFramesAfterWin frames after its win; otherwise
// every iteration is one frame.
void BM_Frame(benchmark::State& state, int level, int stressParticles, bool hint, bool fastPaths = true,
              bool untilWon = false, bool uniformSubsteps = false) {
  Log::SetQuiet(true);
  Random::SetSeedOverride(kBenchSeed);
  ResetGame();
  PrefStore::OpenInMemory();
  const std::string oldRoot = Resources::Root();
  Resources::SetRoot(std::string(DOUSE_SOURCE_DIR) + "/Resources");
  Time::UseVirtualClock(true);
  if (!StartHeadless(state)) return;
  GameModule::BuildScene();
  std::string script = "frames 2\nlevel " + std::to_string(level) + "\nframes 30\n";
  if (hint && !untilWon) script += "hint\n";
  if (!RunScript(script)) state.SkipWithError("the set-up script failed");
  if (WaterSystem::Get() && WaterSystem::Get()->Solver()) {
    ParticleSolver* solver = WaterSystem::Get()->Solver();
    ParticleSettings s = solver->Settings();
    if (ApplyWaterTune(s)) solver->SetSettings(s);
  }
  if (uniformSubsteps && WaterSystem::Get() && WaterSystem::Get()->Solver()) {
    ParticleSolver* solver = WaterSystem::Get()->Solver();
    ParticleSettings s = solver->Settings();
    s.MinSubsteps = s.Substeps;
    solver->SetSettings(s);
  }

  if (stressParticles > 0) {
    // A basin 10 wide across the bottom of the view, filled with resting water.
    Wall({0, -9.4f}, {10.6f, 0.4f});
    Wall({-5.2f, -7.0f}, {0.2f, 5.0f});
    Wall({5.2f, -7.0f}, {0.2f, 5.0f});
    WaterSystem* water = WaterSystem::Get();
    const float gap = 0.19f;
    for (int k = 0; k < stressParticles; ++k) {
      WaterParticle* p = water->Acquire();
      p->LifeTime = 0;
      p->Object()->SetPosition(Vec3(-4.9f + static_cast<float>(k % 52) * gap, -9.0f + static_cast<float>(k / 52) * gap, 0));
      p->Object()->SetActive(true);
    }
    RunScript("wait 3\n");  // let it settle
  }

  double wall = 0, cpu = 0;
  int64_t frames = 0, particles = 0, composited = 0, neighbourBuilds = 0, pairPicks = 0;
  Renderer& renderer = Renderer::Get();
  renderer.SetFastPaths(fastPaths);
  StageClock::SetOn(true);
  const int64_t rebuilds0 = renderer.CompositeRebuilds();
  double worst = 0;
  int wonAt = -1;
  auto frame = [&] {
    const double w0 = WallMs(), c0 = ThreadMs();
    PlatformRuntime::PumpEvents();
    Engine::Get().Frame(Engine::kHeadlessStep);
    const double took = WallMs() - w0;
    wall += took;
    worst = std::max(worst, took);
    cpu += ThreadMs() - c0;
    particles += WaterSystem::Get() ? WaterSystem::Get()->ActiveCount() : 0;
    if (WaterSystem::Get() && WaterSystem::Get()->Solver()) {
      neighbourBuilds += WaterSystem::Get()->Solver()->LastNeighbourBuilds();
      pairPicks += WaterSystem::Get()->Solver()->LastPairPicks();
    }
    composited += renderer.CompositedDraws();
    ++frames;
  };
  for (auto _ : state) {
    if (!untilWon) {
      frame();
      continue;
    }
    // The solution's strokes are drawn in the measured frames, then the water runs to the win.
    int k = 0;
    ScriptRunner solution(ScriptRunner::Parse(hint ? "hint\n" : "", "bench"), "bench");
    for (; k < kMaxPlayFrames && solution.BeforeFrame(); k++) {
      frame();
      if (wonAt < 0 && LevelWon()) wonAt = k;
    }
    if (solution.ExitCode() != 0) state.SkipWithError("the solution could not be played");
    for (; k < kMaxPlayFrames && (wonAt < 0 || k < wonAt + kFramesAfterWin); k++) {
      frame();
      if (wonAt < 0 && LevelWon()) wonAt = k;
    }
  }
  if (const char* shots = std::getenv("DOUSE_BENCH_SHOTS"); shots && *shots) {
    std::string name = stressParticles > 0 ? "stress" + std::to_string(stressParticles) : "level" + std::to_string(level);
    name += std::string(untilWon ? "_played" : "") + (fastPaths ? "" : "_plain") + (uniformSubsteps ? "_uniform" : "");
    std::string error;
    if (!renderer.SaveScreenshot(std::string(shots) + "/" + name + ".png", error)) state.SkipWithError(error.c_str());
  }
  if (untilWon) state.counters["won_at_frame"] = wonAt;
  state.counters["worst_ms"] = worst;
  state.counters["frame_ms"] = frames ? wall / static_cast<double>(frames) : 0.0;
  state.counters["cpu_ms"] = frames ? cpu / static_cast<double>(frames) : 0.0;
  state.counters["particles"] = frames ? static_cast<double>(particles) / static_cast<double>(frames) : 0.0;
  state.counters["composited"] = frames ? static_cast<double>(composited) / static_cast<double>(frames) : 0.0;
  state.counters["rebuilds"] = static_cast<double>(renderer.CompositeRebuilds() - rebuilds0);
  state.counters["neighbour_builds"] = frames ? static_cast<double>(neighbourBuilds) / static_cast<double>(frames) : 0.0;
  state.counters["pair_picks"] = frames ? static_cast<double>(pairPicks) / static_cast<double>(frames) : 0.0;
  for (int k = 0; k < StageClock::kStages; ++k) {
    const auto stage = static_cast<StageClock::Stage>(k);
    state.counters[std::string(StageClock::Name(stage)) + "_ms"] =
        frames ? StageClock::Ms(stage) / static_cast<double>(frames) : 0.0;
  }
  StageClock::SetOn(false);
  renderer.SetFastPaths(true);

  Engine::Get().Reset();
  PlatformRuntime::Shutdown();
  ResetGame();
  Resources::SetRoot(oldRoot);
  PrefStore::OpenInMemory();
  Random::SetSeedOverride(std::nullopt);
}

void BM_FrameLevel(benchmark::State& state) { BM_Frame(state, int(state.range(0)), 0, true, true, true); }
void BM_FrameHeaviestLevel(benchmark::State& state) { BM_Frame(state, kHeaviestLevel, 0, true, true, true); }
void BM_FrameHeaviestLevelPlain(benchmark::State& state) { BM_Frame(state, kHeaviestLevel, 0, true, false, true); }
void BM_FrameLevel15(benchmark::State& state) { BM_Frame(state, 15, 0, true); }
void BM_FrameStress1000(benchmark::State& state) { BM_Frame(state, 15, 1000, false); }
void BM_FrameLevel15Plain(benchmark::State& state) { BM_Frame(state, 15, 0, true, false); }
void BM_FrameStress1000Plain(benchmark::State& state) { BM_Frame(state, 15, 1000, false, false); }
// Every particle taking the most substeps, as before substeps were chosen per group.
void BM_FrameStress1000Uniform(benchmark::State& state) { BM_Frame(state, 15, 1000, false, true, false, true); }

}  // namespace

// A played level is one iteration (read its counters); the others are five seconds of play, frame by frame.
BENCHMARK(BM_FrameHeaviestLevel)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameLevel15)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameStress1000)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameHeaviestLevelPlain)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameLevel15Plain)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameStress1000Plain)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameStress1000Uniform)->Iterations(300)->Unit(benchmark::kMillisecond);
// The survey: every map, played as above (about three minutes; run it with
// --benchmark_filter=BM_FrameLevel/).
BENCHMARK(BM_FrameLevel)->DenseRange(1, 60)->Iterations(1)->Unit(benchmark::kMillisecond);
