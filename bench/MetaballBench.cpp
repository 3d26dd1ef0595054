// One frame of water drawing: 1000 particles piled in a pool and a falling stream (drawn out along its
// fall), with a few splashes over it and a steam tint, painted into the streaming picture at the headless
// output's half resolution and handed to the renderer. Goal: <= 4 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "bench/HeadlessStart.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/PlatformRuntime.h"
#include "platform/render/Renderer.h"
#include "platform/water/MetaballCanvas.h"

namespace {

std::vector<MetaballDrop> PoolAndStream(int n) {
  std::vector<MetaballDrop> drops;
  const Color blue = Color::Hex(0x3a9bff, 0.85f);
  const float gap = 0.19f;
  for (int k = 0; k < n; ++k) {
    if (k % 5 == 0) {  // a fifth in a stream from the top
      drops.push_back({{-2.0f + 0.1f * float(k % 3), 8.0f - 0.12f * float(k / 5)}, 0.09f, blue, {0.5f, -12.0f}});
    } else {
      const int columns = 50;
      drops.push_back({{-4.8f + float(k % columns) * gap + 0.03f * float(k / columns % 2), -7.5f + float(k / columns) * gap},
                       0.09f, blue});
    }
  }
  return drops;
}

void BM_MetaballFrame(benchmark::State& state) {
  const std::vector<MetaballDrop> drops = PoolAndStream(int(state.range(0)));
  const Rect view{-5.4f, -9.6f, 10.8f, 19.2f};
  Image picture(270, 480);
  MetaballCanvas canvas;
  MetaballSettings settings;
  std::vector<MetaballSplash> splashes;
  for (int k = 0; k < 40; ++k) splashes.push_back({{-2.4f + 0.02f * float(k), -5.0f + 0.01f * float(k % 7)}, 0.06f, 0.8f});
  const std::vector<MetaballTint> tints{{{3.0f, -5.5f}, 1.5f, 0.5f}};
  Renderer& r = Renderer::Get();
  const Sprite* sprite = r.CreateSprite("bench/metaballs", picture, 25.0f);
  for (auto _ : state) {
    canvas.Paint(drops, view, settings, picture, splashes, tints);
    r.UpdateSprite(sprite, picture);
    benchmark::DoNotOptimize(picture.Data());
  }
}
BENCHMARK(BM_MetaballFrame)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

IntRect Union(IntRect a, IntRect b) {
  if (a.w <= 0) return b;
  if (b.w <= 0) return a;
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  return {x0, y0, std::max(a.x + a.w, b.x + b.w) - x0, std::max(a.y + a.h, b.y + b.h) - y0};
}

// The same water carried onto the offscreen 540x960 output as the game draws it: painted, handed to the
// renderer and blended over the frame, only in the rectangle around its painted pixels. Counters, in
// milliseconds per frame: `paint_ms` (the picture), `handover_ms` (its new pixels handed to the
// renderer), `output_ms` (the whole frame that blends it over the cleared output) and `dry_ms` (the same
// frame without water). The `Plain` runs
// draw through the software renderer's own stretch and blend (`Renderer::SetFastPaths(false)`).
struct WaterOnOutput : EngineModule {
  const char* ModuleName() const override { return "BenchWater"; }
  const Sprite* sprite = nullptr;
  IntRect area;
  void OnDraw() override {
    if (!sprite || area.w <= 0) return;
    const Sprite* s = sprite;
    const IntRect a = area;
    Renderer::Get().Submit(DrawPass::World, 5, [s, a] {
      Renderer::Get().DrawSpriteArea(s, {0, 0}, {10.8f, 19.2f}, a, Color::White());
    });
  }
};

double NowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void BM_MetaballOnOutput(benchmark::State& state, bool fastPaths) {
  Log::SetQuiet(true);
  if (!StartHeadless(state)) return;
  const std::vector<MetaballDrop> drops = PoolAndStream(int(state.range(0)));
  const Rect view{-5.4f, -9.6f, 10.8f, 19.2f};
  Image picture(270, 480);
  MetaballCanvas canvas;
  MetaballSettings settings;
  Renderer& r = Renderer::Get();
  r.SetFastPaths(fastPaths);
  WaterOnOutput module;
  module.sprite = r.CreateSprite("bench/metaballs-output", picture, 25.0f);
  Engine::Get().AddModule(&module, 500);
  // The same frame without the water, for what the water adds to it.
  double dry = NowMs();
  for (int k = 0; k < 20; ++k) Engine::Get().Frame(Engine::kHeadlessStep);
  dry = (NowMs() - dry) / 20.0;
  double paint = 0, handover = 0, output = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    const double t0 = NowMs();
    canvas.Paint(drops, view, settings, picture);
    const double t1 = NowMs();
    const IntRect area = canvas.PaintedArea();
    r.UpdateSprite(module.sprite, picture, Union(area, module.area));
    module.area = area;
    const double t2 = NowMs();
    Engine::Get().Frame(Engine::kHeadlessStep);
    const double t3 = NowMs();
    paint += t1 - t0, handover += t2 - t1, output += t3 - t2;
    ++frames;
  }
  const double n = frames ? double(frames) : 1.0;
  state.counters["paint_ms"] = paint / n;
  state.counters["handover_ms"] = handover / n;
  state.counters["output_ms"] = output / n;
  state.counters["dry_ms"] = dry;
  r.SetFastPaths(true);
  Engine::Get().RemoveModule(&module);
  Engine::Get().Reset();
  PlatformRuntime::Shutdown();
}
void BM_MetaballOnOutputFast(benchmark::State& state) { BM_MetaballOnOutput(state, true); }
void BM_MetaballOnOutputPlain(benchmark::State& state) { BM_MetaballOnOutput(state, false); }
BENCHMARK(BM_MetaballOnOutputFast)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MetaballOnOutputPlain)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
