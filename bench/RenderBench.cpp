// Cost of one offscreen frame: a full-screen background, many world sprites, texts and a small picture
// uploaded every frame (what the water and dug dirt do).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/HeadlessStart.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PlatformRuntime.h"
#include "platform/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"

namespace {
// Scene and text module are built once, before the timed loop; each iteration then changes one
// pixel, uploads the picture and runs one engine frame.
void BM_OffscreenFrame(benchmark::State& state) {
  Log::SetQuiet(true);
  if (!StartHeadless(state)) return;
  SceneObject::Create("Camera")->AddComponent<Camera>();
  auto put = [](const std::string& sprite, Vec2 pos, int order, Vec2 size) {
    SceneObject* o = SceneObject::Create(sprite);
    o->SetPosition({pos.x, pos.y, 0});
    // Grid sprites get orders 0 to 4, so only order 1, a fifth of them, is turned; the orders -100
    // and 10 stay upright.
    if (order % 4 == 1) o->SetRotation(pos.x * 10);  // a few turned ones: the slow path in software
    auto* r = o->AddComponent<SpriteRenderer>();
    r->SpriteName = sprite;
    r->SortingOrder = order;
    r->Size = size;
  };
  put("bg_b_0", {0, 0}, -100, {10.8f, 19.2f});
  const int sprites = int(state.range(0));
  // Rows of 20, filled from the bottom: i = 45 is column 5, row 2, so it sits at (-2.5, -7).
  for (int i = 0; i < sprites; i++)
    put(i % 2 ? "fx_water_drop" : "house_b_0", {-5 + (i % 20) * 0.5f, -9 + (i / 20) * 1.0f}, i % 5, {0.6f, 0.6f});
  Image water(128, 128, {40, 120, 255, 200});
  const Sprite* waterSprite = Renderer::Get().CreateSprite("bench_water", water, 12.0f, {0.5f, 0.5f});
  put("bench_water", {0, -3}, 10, {0, 0});
  struct Texts : EngineModule {
    const char* ModuleName() const override { return "BenchTexts"; }
    void OnDraw() override {
      Renderer::Get().Submit(DrawPass::Screen, 0, [] {
        for (int i = 0; i < 20; i++)
          Renderer::Get().DrawText("Level " + std::to_string(i + 1), {40, 80.0f + i * 90, 400, 80}, 48,
                                   Color::White(), 0, 1);
      });
    }
  } texts;
  Engine::Get().AddModule(&texts, 500);
  int frame = 0;
  for (auto _ : state) {
    // The white pixel walks along row 64 and wraps after 128 frames; from then on the picture no
    // longer changes but is still uploaded.
    water.At(frame % 128, 64) = {255, 255, 255, 255};
    Renderer::Get().UpdateSprite(waterSprite, water);
    Engine::Get().Frame(Engine::kHeadlessStep);
    frame++;
  }
  // The engine was given the address of a local, so the module must be removed before this
  // function returns.
  Engine::Get().RemoveModule(&texts);
  Engine::Get().Reset();
  PlatformRuntime::Shutdown();
}
}  // namespace

// The argument counts grid sprites only; background and water picture come on top.
BENCHMARK(BM_OffscreenFrame)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);
