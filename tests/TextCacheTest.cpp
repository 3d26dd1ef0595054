#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "ScratchDir.h"
#include "platform/render/internal/TextCache.h"

namespace {

// Layout measures a text once and keeps its size; the text is drawn in the face it is measured in. When
// the display face cannot be opened at a new size (its file gone), display text is set in the body face
// from then on, and so are the sizes kept from before.
TEST(TextCache, SizesKeptInTheDisplayFaceGoWhenItIsLost) {
  ScratchDir dir;
  TextCache::Faces faces = TextCache::SystemFaces();
  const std::string display = dir.File("display.ttf");
  std::filesystem::copy_file(faces[2], display);
  faces[2] = display;
  TextCache text(faces);
  const Vec2 inDisplay = text.Measure("Level 12", 40, 0, true);
  const Vec2 inBody = text.Measure("Level 12", 40, 0, false);
  ASSERT_NE(inDisplay, inBody) << "the two faces must differ for this test to tell them apart";
  EXPECT_EQ(text.Measure("Level 12", 40, 0, true), inDisplay);  // kept

  std::filesystem::remove(display);
  EXPECT_EQ(text.Measure("Level 12", 41, 0, true), text.Measure("Level 12", 41, 0, false));
  EXPECT_EQ(text.Measure("Level 12", 40, 0, true), inBody);
}

// A display text with a character the display face lacks is set in the body face, or in the face for
// characters that one lacks, every line of it; its lines are broken and measured in that face too, so its
// size is the body text's (a line alone in Latin was measured in the display face, the size of a picture
// it is not drawn as).
TEST(TextCache, ADisplayTextTheDisplayFaceCannotSetIsMeasuredAsItIsDrawn) {
  const struct {
    const char* text;
    int wrap;
  } cases[] = {
      {"Level 12 of 60\n\u5173\u5361", 0},
      {"Level 12 of 60, the hardest one \u5173\u5361", 220},
      {"Coins x 100\n\u2603", 0},  // a symbol the body face has and the display face lacks
  };
  TextCache text;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(text.Measure(c.text, 40, c.wrap, true), text.Measure(c.text, 40, c.wrap, false));
  }
}

}  // namespace
