#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/internal/DirectDraw.h"

namespace {
using DirectDraw::Blend;

uint32_t Argb(int a, int r, int g, int b) { return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }
int Ch(uint32_t p, int shift) { return int((p >> shift) & 255); }

// The blend one pixel at a time, written out channel by channel.
uint32_t ExpectedBlend(uint32_t d, uint32_t s, DirectDraw::Tint t, Blend blend) {
  const int sa = Ch(s, 24) * t.a / 255;
  int c[3] = {Ch(s, 16) * t.r / 255, Ch(s, 8) * t.g / 255, Ch(s, 0) * t.b / 255};
  if (blend == Blend::Opaque) return Argb(sa, c[0], c[1], c[2]);
  const int dc[4] = {Ch(d, 16), Ch(d, 8), Ch(d, 0), Ch(d, 24)};
  int out[4];
  for (int k = 0; k < 3; k++) {
    const int premul = c[k] * sa / 255;
    out[k] = blend == Blend::Additive ? std::min(255, dc[k] + premul) : premul + dc[k] * (255 - sa) / 255;
  }
  out[3] = blend == Blend::Additive ? dc[3] : sa + dc[3] * (255 - sa) / 255;
  return Argb(out[3], out[0], out[1], out[2]);
}

struct PixelCanvas {
  int w, h;
  std::vector<uint32_t> px;
  PixelCanvas(int width, int height) : w(width), h(height), px(size_t(width) * size_t(height)) {
    for (int i = 0; i < w * h; i++) px[size_t(i)] = Argb(200 + i % 50, (i * 7) % 256, (i * 13) % 256, (i * 29) % 256);
  }
  DirectDraw::Target Target() { return {px.data(), w, 0, 0, w, h}; }
  uint32_t At(int x, int y) const { return px[size_t(y) * size_t(w) + size_t(x)]; }
};

// A picture whose pixels run through alphas 0..255 and every channel; with `opaqueStart`, the first
// eight pixels of each row are fully opaque (a panel's inside).
std::vector<uint32_t> Pattern(int w, int h, bool opaqueStart = false) {
  std::vector<uint32_t> p(size_t(w) * size_t(h));
  for (int i = 0; i < w * h; i++)
    p[size_t(i)] = Argb(opaqueStart && i % w < 8 ? 255 : (i * 37) % 256, (i * 11) % 256, (i * 53) % 256, (i * 97) % 256);
  return p;
}
}  // namespace

// Four pixels at a time where the target allows it, one at a time for the rest: the same blend either way.
TEST(DirectDraw, ACopyBlendsEveryPixelTheSameWay) {
  struct Case {
    Blend blend;
    DirectDraw::Tint tint;
    bool opaqueStart = false;
  };
  const Case cases[] = {
      {Blend::Alpha, {}},
      {Blend::Alpha, {}, true},
      {Blend::Alpha, {90, 255, 30, 180}},
      {Blend::Alpha, {255, 255, 255, 200}, true},
      {Blend::Additive, {}},
      {Blend::Additive, {255, 128, 0, 77}},
      {Blend::Opaque, {}},
      {Blend::Opaque, {10, 20, 30, 255}},
  };
  for (const Case& c : cases)
    for (int width = 1; width <= 11; width++) {
      const std::vector<uint32_t> pic = Pattern(width, 3, c.opaqueStart);
      PixelCanvas canvas(16, 6), before(16, 6);
      DirectDraw::Copy(canvas.Target(), {pic.data(), width, 3, width}, 2, 1, c.tint, c.blend);
      for (int y = 0; y < 6; y++)
        for (int x = 0; x < 16; x++) {
          const bool inside = x >= 2 && x < 2 + width && y >= 1 && y < 4;
          const uint32_t want = inside ? ExpectedBlend(before.At(x, y), pic[size_t(y - 1) * size_t(width) + size_t(x - 2)], c.tint, c.blend)
                                       : before.At(x, y);
          ASSERT_EQ(canvas.At(x, y), want) << "blend " << int(c.blend) << " width " << width << " at " << x << "," << y;
        }
    }
}

// A picture premultiplied once and copied as such blends exactly as the picture itself, untinted.
TEST(DirectDraw, APremultipliedCopyBlendsAsThePictureItself) {
  for (bool opaqueStart : {false, true})
    for (int width = 1; width <= 11; width++) {
      const std::vector<uint32_t> pic = Pattern(width, 3, opaqueStart);
      std::vector<uint32_t> premultiplied = pic;
      DirectDraw::Premultiply(premultiplied.data(), premultiplied.size());
      PixelCanvas straight(16, 6), canvas(16, 6);
      DirectDraw::Copy(straight.Target(), {pic.data(), width, 3, width}, 2, 1, {}, Blend::Alpha);
      DirectDraw::Copy(canvas.Target(), {premultiplied.data(), width, 3, width}, 2, 1, {}, Blend::Premultiplied);
      ASSERT_EQ(canvas.px, straight.px) << "width " << width << (opaqueStart ? ", opaque start" : "");
    }
}

TEST(DirectDraw, ACopyStaysInsideTheClip) {
  const std::vector<uint32_t> pic(size_t(8) * 8, Argb(255, 255, 0, 0));
  PixelCanvas canvas(10, 10), before(10, 10);
  DirectDraw::Target t = canvas.Target();
  t.clipX = 3, t.clipY = 2, t.clipW = 4, t.clipH = 5;
  DirectDraw::Copy(t, {pic.data(), 8, 8, 8}, -2, -1, {}, Blend::Alpha);
  for (int y = 0; y < 10; y++)
    for (int x = 0; x < 10; x++) {
      const bool drawn = x >= 3 && x < 6 && y >= 2 && y < 7;  // the picture ends at x = 6, y = 7
      EXPECT_EQ(canvas.At(x, y), drawn ? Argb(255, 255, 0, 0) : before.At(x, y)) << x << "," << y;
    }
}

// A picture placed on a parallelogram: upright at its own size it is a copy, mirrored and turned a
// quarter it lands where its corners say, and nothing outside the clip changes.
TEST(DirectDraw, AQuadPutsThePictureWhereItsCornersSay) {
  const int w = 5, h = 3;
  std::vector<uint32_t> pic = Pattern(w, h);
  for (uint32_t& p : pic) p |= 0xFF000000u;  // opaque: the copy shows the texel itself
  const DirectDraw::Picture picture{pic.data(), w, h, w};
  auto texel = [&](int x, int y) { return pic[size_t(y) * size_t(w) + size_t(x)]; };
  struct Case {
    const char* name;
    float tl[2], tr[2], bl[2];
    // the texel that output pixel (4 + i, 4 + j) shows, for i < cols, j < rows
    int cols, rows;
    std::function<uint32_t(int, int)> expect;
  };
  const Case cases[] = {
      {"upright", {4, 4}, {9, 4}, {4, 7}, 5, 3, [&](int i, int j) { return texel(i, j); }},
      {"corners on one line", {9, 4}, {4, 4}, {4, 4}, 0, 0, nullptr},  // nothing to draw
      {"mirrored across", {9, 4}, {4, 4}, {9, 7}, 5, 3, [&](int i, int j) { return texel(w - 1 - i, j); }},
      {"a quarter turn", {7, 4}, {7, 9}, {4, 4}, 3, 5, [&](int i, int j) { return texel(j, 2 - i); }},
  };
  for (const Case& c : cases)
    for (bool smooth : {false, true}) {
      PixelCanvas canvas(16, 16), before(16, 16);
      DirectDraw::Quad(canvas.Target(), picture, c.tl[0], c.tl[1], c.tr[0], c.tr[1], c.bl[0], c.bl[1], {}, Blend::Alpha,
                       smooth);
      for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++) {
          const int i = x - 4, j = y - 4;
          const bool inside = i >= 0 && j >= 0 && i < c.cols && j < c.rows;
          // Smooth sampling at texel centres is the texel itself.
          EXPECT_EQ(canvas.At(x, y), inside ? c.expect(i, j) : before.At(x, y))
              << c.name << (smooth ? " smooth" : " nearest") << " at " << x << "," << y;
        }
    }
}
