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

}  // namespace
