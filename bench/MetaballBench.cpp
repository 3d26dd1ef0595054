// One frame of water drawing: 1000 particles piled in a pool and a falling stream (drawn out along its
// fall), with a few splashes over it and a steam tint, painted into the streaming picture at the headless
// output's half resolution and handed to the renderer. Goal: <= 4 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/Image.h"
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

}  // namespace
