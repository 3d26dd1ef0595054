#pragma once

#include <string>

#include "platform/Image.h"

// A tiny 5x7 bitmap font for labelling art sheets: letters (case-folded), digits, "_-.".
// Unknown characters draw as blanks.
class ArtFont {
 public:
  static constexpr int GlyphWidth = 5, GlyphHeight = 7, Advance = 6;
  static int TextWidth(const std::string& text, int scale = 1);
  static void Draw(Image& image, int x, int y, const std::string& text, Rgba color, int scale = 1);
};
