#include <gtest/gtest.h>

#include <cstring>

#include "platform/water/MetaballCanvas.h"

namespace {
// A 4 x 8 unit view at 25 picture pixels per unit; picture rows run top down.
const Rect kView{-2, -4, 4, 8};
Rgba At(const Image& img, Vec2 world) {
  const float ppu = float(img.Width()) / kView.w;
  return img.At(int((world.x - kView.x) * ppu), int((kView.y + kView.h - world.y) * ppu));
}
}  // namespace

TEST(MetaballCanvas, FallingDropsJoinIntoOneJetAndRestingOnesStayApart) {
  struct Case {
    Vec2 velocity;
    bool joined;
  };
  for (const Case c : {Case{{0, 0}, false}, Case{{0, -12}, true}}) {
    SCOPED_TRACE(c.velocity.y);
    const Color blue = Color::Hex(0x3a9bff, 0.85f);
    std::vector<MetaballDrop> drops;
    for (int k = 0; k < 4; ++k) drops.push_back({{0, 2.0f - 0.6f * float(k)}, 0.09f, blue, c.velocity});
    Image img(100, 200);
    MetaballCanvas canvas;
    canvas.Paint(drops, kView, MetaballSettings{}, img);
    EXPECT_GT(At(img, {0, 2.0f}).a, 100);  // the drop itself
    EXPECT_EQ(At(img, {0, 1.7f}).a > 100, c.joined);  // between two drops
  }
}

TEST(MetaballCanvas, DeepWaterIsDarkerThanItsSurfaceAndSplashesAndSteamShow) {
  const Color blue = Color::Hex(0x3a9bff, 0.85f);
  std::vector<MetaballDrop> pool;
  for (float y = -3.8f; y < -1.0f; y += 0.15f)
    for (float x = -1.8f; x < 1.8f; x += 0.15f) pool.push_back({{x, y}, 0.09f, blue});
  Image img(100, 200);
  MetaballCanvas canvas;
  canvas.Paint(pool, kView, MetaballSettings{}, img, {{{0, 0.5f}, 0.08f, 1}}, {{{1.5f, -1.5f}, 0.6f, 1}});
  const Rgba top = At(img, {-1, -1.3f}), deep = At(img, {-1, -3.4f});
  EXPECT_GT(top.a, 0);
  EXPECT_GT(int(top.r) + top.g + top.b, int(deep.r) + deep.g + deep.b + 60);
  EXPECT_LT(deep.a, 255);  // a little of the dirt shows through
  const Rgba splash = At(img, {0, 0.5f});
  EXPECT_GT(splash.a, 200);
  EXPECT_GT(splash.r, 230);  // white, over nothing
  const Rgba steam = At(img, {1.5f, -1.5f});
  EXPECT_LT(std::abs(int(steam.r) - int(steam.b)), 30);  // grey rather than blue
}

// A picture painted again is cleared only where it was painted last: it must come out as a fresh
// picture painted once, and every painted pixel must lie in the painted area the renderer is handed.
TEST(MetaballCanvas, RepaintingAPictureMatchesAFreshOneAndStaysInItsArea) {
  const Color blue = Color::Hex(0x3a9bff, 0.85f), red = Color::Hex(0xd04030, 0.7f);
  std::vector<MetaballDrop> pool, stream, twoColours;
  for (float y = -3.8f; y < -2.0f; y += 0.15f)
    for (float x = -1.8f; x < 1.8f; x += 0.15f) pool.push_back({{x, y}, 0.09f, blue});
  for (int k = 0; k < 8; ++k) stream.push_back({{0.5f, 3.0f - 0.3f * float(k)}, 0.09f, blue, {0, -12}});
  twoColours = stream;
  for (int k = 0; k < 8; ++k) twoColours.push_back({{-1.9f, 1.0f - 0.15f * float(k)}, 0.09f, red});
  struct Case {
    const char* name;
    const std::vector<MetaballDrop>& first;
    const std::vector<MetaballDrop>& then;
    std::vector<MetaballSplash> splashes;
  };
  const Case cases[] = {
      {"a pool, then a stream", pool, stream, {}},
      {"two liquids, then one", twoColours, pool, {{{1.9f, 3.9f}, 0.08f, 1}}},
      {"a stream, then no water", stream, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Image again(100, 200), fresh(100, 200);
    MetaballCanvas canvas, other;
    canvas.Paint(c.first, kView, MetaballSettings{}, again, {{{-1.5f, 3.5f}, 0.08f, 1}});
    canvas.Paint(c.then, kView, MetaballSettings{}, again, c.splashes);
    other.Paint(c.then, kView, MetaballSettings{}, fresh, c.splashes);
    EXPECT_EQ(std::memcmp(again.Data(), fresh.Data(), size_t(100 * 200 * 4)), 0);
    const IntRect a = canvas.PaintedArea();
    int outside = 0, painted = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 100; ++x) {
        if (!again.At(x, y).a) continue;
        painted++;
        outside += x < a.x || y < a.y || x >= a.x + a.w || y >= a.y + a.h;
      }
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(painted > 0, a.w > 0);
  }
}
