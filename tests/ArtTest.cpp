#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ScratchDir.h"
#include "platform/Image.h"
#include "platform/art/ArtLibrary.h"

static std::vector<std::string> ContractNames() {
  std::vector<std::string> names = {
      "dirt_b", "dirt_ac", "rock_b", "rock_ac",
      "fx_fire", "fx_smoke", "fx_spark", "fx_dirt_shard", "fx_confetti", "fx_glow", "fx_water_drop",
      "house_plinth", "pipe", "pipe_tower", "pipe_entrance", "pipe_exit", "pipe_segment", "pipe_run", "pipe_bend", "tower_stilt", "pipe_stay",
      "button_base", "button_cap", "platform", "platform_rail", "platform_pivot",
      "gem", "coin", "star", "star_empty", "bg_ac_0",
      "ui_button_green", "ui_button_blue", "ui_button_orange", "ui_button_grey", "ui_panel", "ui_panel_dark",
      "ui_bar_bg", "ui_bar_fill", "ui_circle", "ui_ring", "ui_icon_settings", "ui_icon_retry", "ui_icon_pause",
      "ui_icon_sound_on", "ui_icon_sound_off", "ui_icon_vibrate", "ui_icon_vibrate_off", "ui_icon_home", "ui_icon_close", "ui_icon_hint",
      "ui_icon_skip", "ui_icon_video", "ui_icon_shop", "ui_icon_lock", "ui_icon_check", "ui_hand",
      "ui_fire_bar_bg", "ui_fire_bar_fill", "ui_white"};
  for (int i = 0; i < 6; ++i) {
    for (const char* prefix : {"house_b_", "house_ac_", "house_float_b_", "house_float_ac_"})
      names.push_back(prefix + std::to_string(i));
  }
  for (int i = 0; i < 5; ++i) names.push_back("bg_b_" + std::to_string(i));
  for (int i = 0; i < 18; ++i) {
    names.push_back("car_" + std::to_string(i));
    names.push_back("car_icon_" + std::to_string(i));
  }
  return names;
}

TEST(Art, EveryContractSpriteExistsAndHasVisiblePixels) {
  const ArtLibrary& lib = ArtLibrary::Get();
  for (const std::string& name : ContractNames()) {
    SCOPED_TRACE(name);
    const SpriteArt* s = lib.Find(name);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->name, name);
    ASSERT_GT(s->image.Width(), 0);
    ASSERT_GT(s->image.Height(), 0);
    bool visible = false;
    for (int y = 0; y < s->image.Height() && !visible; ++y)
      for (int x = 0; x < s->image.Width() && !visible; ++x) visible = s->image.At(x, y).a > 0;
    EXPECT_TRUE(visible);
    EXPECT_GT(s->pixelsPerUnit, 0.0f);
    EXPECT_TRUE(s->pivotX >= 0 && s->pivotX <= 1 && s->pivotY >= 0 && s->pivotY <= 1);
    // A 9-slice border must leave a stretchable middle.
    EXPECT_LT(s->border[0] + s->border[2], s->image.Width());
    EXPECT_LT(s->border[1] + s->border[3], s->image.Height());
  }
  EXPECT_EQ(lib.Find("no_such_sprite"), nullptr);
}

TEST(Art, NamesAreSortedAndUnique) {
  const std::vector<std::string> names = ArtLibrary::Get().Names();
  for (size_t i = 1; i < names.size(); ++i) EXPECT_LT(names[i - 1], names[i]);
}

TEST(Art, SlicedInterfaceSpritesHaveBorders) {
  for (const char* name : {"ui_button_green", "ui_panel", "ui_bar_bg", "ui_bar_fill", "ui_fire_bar_fill", "platform"}) {
    SCOPED_TRACE(name);
    const SpriteArt* s = ArtLibrary::Get().Find(name);
    ASSERT_NE(s, nullptr);
    EXPECT_GT(s->border[0], 0);
    EXPECT_GT(s->border[2], 0);
  }
}

// A house takes water over the whole rectangle its picture is stretched over, so the picture has no clear
// band round the house: its roof reaches the top, its sides the left and right edges, and a standing
// house's base line (its pivot) lies on its footing at the bottom.
TEST(Art, HousePicturesFillTheirWholePicture) {
  for (const char* prefix : {"house_b_", "house_ac_", "house_float_b_", "house_float_ac_"})
    for (int i = 0; i < 6; ++i) {
      const std::string name = prefix + std::to_string(i);
      SCOPED_TRACE(name);
      const SpriteArt* s = ArtLibrary::Get().Find(name);
      ASSERT_NE(s, nullptr);
      const Image& img = s->image;
      int x0 = img.Width(), y0 = img.Height(), x1 = -1, y1 = -1;
      for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x)
          if (img.At(x, y).a >= 24) {  // what shows, a cloud's soft shadow too
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
          }
      constexpr int kEdge = 4;  // the anti-aliased outline and a soft shadow's tail
      EXPECT_LE(x0, kEdge);
      EXPECT_LE(y0, kEdge);
      EXPECT_GE(x1, img.Width() - 1 - kEdge);
      EXPECT_GE(y1, img.Height() - 1 - kEdge);
      if (name.find("float") == std::string::npos) {
        EXPECT_NEAR(s->pivotX, 0.5f, 0.02f);
        EXPECT_LT(s->pivotY * img.Height(), 8.0f) << "the base line is the footing, at the bottom";
      }
    }
}

// Mean absolute RGB difference between two pixel lines of a texture.
static double LineDiff(const Image& img, bool columns, int a, int b) {
  const int n = columns ? img.Height() : img.Width();
  double sum = 0;
  for (int i = 0; i < n; ++i) {
    const Rgba p = columns ? img.At(a, i) : img.At(i, a);
    const Rgba q = columns ? img.At(b, i) : img.At(i, b);
    sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
  }
  return sum / (3.0 * n);
}

TEST(Art, TileableTexturesWrapSeamlessly) {
  for (const char* name : {"dirt_b", "dirt_ac", "rock_b", "rock_ac"}) {
    SCOPED_TRACE(name);
    const SpriteArt* s = ArtLibrary::Get().Find(name);
    ASSERT_NE(s, nullptr);
    const Image& img = s->image;
    ASSERT_EQ(img.Width(), 256);
    ASSERT_EQ(img.Height(), 256);
    for (bool columns : {true, false}) {
      // The wrap-around neighbours (last line next to the first) should differ no more than
      // neighbouring lines inside the texture typically do.
      const int n = columns ? img.Width() : img.Height();
      double interior = 0;
      for (int i = 0; i + 1 < n; ++i) interior += LineDiff(img, columns, i, i + 1);
      interior /= n - 1;
      EXPECT_LE(LineDiff(img, columns, n - 1, 0), interior * 1.6 + 1.0) << (columns ? "columns" : "rows");
    }
    for (int y = 0; y < img.Height(); y += 17)
      for (int x = 0; x < img.Width(); x += 13) ASSERT_EQ(img.At(x, y).a, 255);
  }
}

TEST(Art, GenerationIsDeterministic) {
  const ArtLibrary a = ArtLibrary::Generate();
  const ArtLibrary b = ArtLibrary::Generate();
  ASSERT_EQ(a.Sprites().size(), b.Sprites().size());
  for (size_t i = 0; i < a.Sprites().size(); ++i) {
    const SpriteArt& x = a.Sprites()[i];
    const SpriteArt& y = b.Sprites()[i];
    SCOPED_TRACE(x.name);
    ASSERT_EQ(x.name, y.name);
    ASSERT_EQ(x.image.Width(), y.image.Width());
    ASSERT_EQ(x.image.Height(), y.image.Height());
    EXPECT_EQ(std::memcmp(x.image.Data(), y.image.Data(), static_cast<size_t>(x.image.Width()) * x.image.Height() * 4), 0);
  }
}

// Every sprite's cell on the contact sheet shows a picture over the checkerboard and a name under it;
// the cells after the last sprite stay empty. A blank cell (a sprite drawn nowhere, an off-by-one in
// the layout) fails here.
TEST(Art, ContactSheetShowsEverySpriteInItsOwnLabelledCell) {
  const ArtLibrary& lib = ArtLibrary::Get();
  const int count = static_cast<int>(lib.Sprites().size());
  ASSERT_GT(count, 0);
  const int cell = ArtLibrary::SheetCell, cellH = ArtLibrary::SheetCell + ArtLibrary::SheetLabel;
  // Whether the rectangle holds more than `n` colours: it stops looking at the first one past them.
  auto moreColoursThan = [](const Image& img, int x0, int y0, int w, int h, size_t n) {
    std::vector<Rgba> seen;
    for (int y = y0; y < y0 + h; y++)
      for (int x = x0; x < x0 + w; x++)
        if (const Rgba p = img.At(x, y); std::find(seen.begin(), seen.end(), p) == seen.end()) {
          seen.push_back(p);
          if (seen.size() > n) return true;
        }
    return false;
  };
  for (int columns : {1, 7, 12}) {
    SCOPED_TRACE(columns);
    const Image sheet = ArtLibrary::MakeSheet(lib, columns);
    const int rows = (count + columns - 1) / columns;
    ASSERT_EQ(sheet.Width(), columns * cell);
    ASSERT_EQ(sheet.Height(), rows * cellH);
    for (int i = 0; i < rows * columns; i++) {
      const int x = (i % columns) * cell, y = (i / columns) * cellH;
      const std::string what = i < count ? lib.Sprites()[size_t(i)].name : "cell " + std::to_string(i);
      if (i < count) {
        // More than the checkerboard's two colours: something is drawn over it.
        EXPECT_TRUE(moreColoursThan(sheet, x + 2, y + 2, cell - 4, cell - 4, 2)) << what << " has a blank cell";
        EXPECT_TRUE(moreColoursThan(sheet, x, y + cell, cell, ArtLibrary::SheetLabel, 1)) << what << " has no name";
      } else {
        EXPECT_FALSE(moreColoursThan(sheet, x, y, cell, cellH, 1)) << what << " after the last sprite is not empty";
      }
    }
  }
}

TEST(Art, ImageBlitBlendsStraightAlpha) {
  struct Case { Rgba dst, src, expected; };
  const Case cases[] = {
      {{0, 0, 255, 255}, {255, 0, 0, 255}, {255, 0, 0, 255}},   // opaque replaces
      {{0, 0, 255, 255}, {255, 0, 0, 0}, {0, 0, 255, 255}},     // transparent keeps
      {{0, 0, 255, 255}, {255, 0, 0, 128}, {128, 0, 127, 255}}, // half over opaque
      {{0, 0, 0, 0}, {255, 0, 0, 128}, {255, 0, 0, 128}},       // over nothing keeps its colour
  };
  for (const Case& c : cases) {
    Image dst(2, 2, c.dst);
    dst.Blit(Image(1, 1, c.src), 1, 1);
    EXPECT_EQ(dst.At(1, 1), c.expected);
    EXPECT_EQ(dst.At(0, 0), c.dst);  // outside the source
  }
  Image clipped(2, 2, {0, 0, 0, 255});
  clipped.Blit(Image(4, 4, {9, 9, 9, 255}), -3, -3);  // only its corner lands
  EXPECT_EQ(clipped.At(0, 0), (Rgba{9, 9, 9, 255}));
  EXPECT_EQ(clipped.At(1, 1), (Rgba{0, 0, 0, 255}));
}

TEST(Art, ImageResizeIgnoresTransparentColour) {
  // A red pixel next to transparent black must not turn dark when averaged down.
  Image img(2, 2, {0, 0, 0, 0});
  img.At(0, 0) = {200, 40, 40, 255};
  const Image small = img.Resized(1, 1);
  EXPECT_EQ(small.At(0, 0).r, 200);
  EXPECT_NEAR(small.At(0, 0).a, 64, 1);
}

TEST(Art, ImagePngRoundTrip) {
  Image img(3, 2, {10, 20, 30, 255});
  img.At(2, 1) = {250, 0, 100, 77};
  ScratchDir dir;
  const std::string path = dir.File("art_roundtrip.png");
  ASSERT_TRUE(img.SavePng(path));
  const auto loaded = Image::LoadPng(path);
  ASSERT_TRUE(loaded.has_value());
  ASSERT_EQ(loaded->Width(), 3);
  ASSERT_EQ(loaded->Height(), 2);
  EXPECT_EQ(std::memcmp(loaded->Data(), img.Data(), 3 * 2 * 4), 0);
  EXPECT_FALSE(Image::LoadPng(path + ".missing").has_value());
}
