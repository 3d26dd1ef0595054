/*
 * Stamps fixed-width bitmap text straight into an 8-bit image, replacing pixels without blending.
 * Draw places each character by its index, fetches its row masks from GlyphFor and fills a scale
 * by scale block for every set bit. TextWidth relies on the same advance, so a caller can centre a
 * label before drawing it.
 */
#include "platform/art/ArtFont.h"

#include <cctype>
#include <cstdint>

// Rows top to bottom, bit 4 is the leftmost column.
static const uint8_t kLetters[26][7] = {
    {0b01110, 0b10001, 0b10001, 0b11111, 0b10001, 0b10001, 0b10001},  // a
    {0b11110, 0b10001, 0b10001, 0b11110, 0b10001, 0b10001, 0b11110},  // b
    {0b01110, 0b10001, 0b10000, 0b10000, 0b10000, 0b10001, 0b01110},  // c
    {0b11110, 0b10001, 0b10001, 0b10001, 0b10001, 0b10001, 0b11110},  // d
    {0b11111, 0b10000, 0b10000, 0b11110, 0b10000, 0b10000, 0b11111},  // e
    {0b11111, 0b10000, 0b10000, 0b11110, 0b10000, 0b10000, 0b10000},  // f
    {0b01110, 0b10001, 0b10000, 0b10111, 0b10001, 0b10001, 0b01111},  // g
    {0b10001, 0b10001, 0b10001, 0b11111, 0b10001, 0b10001, 0b10001},  // h
    {0b01110, 0b00100, 0b00100, 0b00100, 0b00100, 0b00100, 0b01110},  // i
    {0b00111, 0b00010, 0b00010, 0b00010, 0b00010, 0b10010, 0b01100},  // j
    {0b10001, 0b10010, 0b10100, 0b11000, 0b10100, 0b10010, 0b10001},  // k
    {0b10000, 0b10000, 0b10000, 0b10000, 0b10000, 0b10000, 0b11111},  // l
    {0b10001, 0b11011, 0b10101, 0b10101, 0b10001, 0b10001, 0b10001},  // m
    {0b10001, 0b10001, 0b11001, 0b10101, 0b10011, 0b10001, 0b10001},  // n
    {0b01110, 0b10001, 0b10001, 0b10001, 0b10001, 0b10001, 0b01110},  // o
    {0b11110, 0b10001, 0b10001, 0b11110, 0b10000, 0b10000, 0b10000},  // p
    {0b01110, 0b10001, 0b10001, 0b10001, 0b10101, 0b10010, 0b01101},  // q
    {0b11110, 0b10001, 0b10001, 0b11110, 0b10100, 0b10010, 0b10001},  // r
    {0b01111, 0b10000, 0b10000, 0b01110, 0b00001, 0b00001, 0b11110},  // s
    {0b11111, 0b00100, 0b00100, 0b00100, 0b00100, 0b00100, 0b00100},  // t
    {0b10001, 0b10001, 0b10001, 0b10001, 0b10001, 0b10001, 0b01110},  // u
    {0b10001, 0b10001, 0b10001, 0b10001, 0b10001, 0b01010, 0b00100},  // v
    {0b10001, 0b10001, 0b10001, 0b10101, 0b10101, 0b10101, 0b01010},  // w
    {0b10001, 0b10001, 0b01010, 0b00100, 0b01010, 0b10001, 0b10001},  // x
    {0b10001, 0b10001, 0b01010, 0b00100, 0b00100, 0b00100, 0b00100},  // y
    {0b11111, 0b00001, 0b00010, 0b00100, 0b01000, 0b10000, 0b11111},  // z
};
// Indexed by the digit's value, with the same row and bit layout as the letters.
static const uint8_t kDigits[10][7] = {
    {0b01110, 0b10001, 0b10011, 0b10101, 0b11001, 0b10001, 0b01110},
    {0b00100, 0b01100, 0b00100, 0b00100, 0b00100, 0b00100, 0b01110},
    {0b01110, 0b10001, 0b00001, 0b00010, 0b00100, 0b01000, 0b11111},
    {0b11111, 0b00010, 0b00100, 0b00010, 0b00001, 0b10001, 0b01110},
    {0b00010, 0b00110, 0b01010, 0b10010, 0b11111, 0b00010, 0b00010},
    {0b11111, 0b10000, 0b11110, 0b00001, 0b00001, 0b10001, 0b01110},
    {0b00110, 0b01000, 0b10000, 0b11110, 0b10001, 0b10001, 0b01110},
    {0b11111, 0b00001, 0b00010, 0b00100, 0b01000, 0b01000, 0b01000},
    {0b01110, 0b10001, 0b10001, 0b01110, 0b10001, 0b10001, 0b01110},
    {0b01110, 0b10001, 0b10001, 0b01111, 0b00001, 0b00010, 0b01100},
};
static const uint8_t kUnderscore[7] = {0, 0, 0, 0, 0, 0, 0b11111};
static const uint8_t kDash[7] = {0, 0, 0, 0b11111, 0, 0, 0};
static const uint8_t kDot[7] = {0, 0, 0, 0, 0, 0b01100, 0b01100};

// Returns the seven row masks, or null when the character has no bitmap; callers must check before
// indexing.
static const uint8_t* GlyphFor(char c) {
  // The inner cast matters because std::tolower is undefined for negative values other than EOF,
  // and a plain char can be negative for non-ASCII bytes.
  const unsigned char u = static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(c)));
  if (u >= 'a' && u <= 'z') return kLetters[u - 'a'];
  if (u >= '0' && u <= '9') return kDigits[u - '0'];
  if (u == '_') return kUnderscore;
  if (u == '-') return kDash;
  if (u == '.') return kDot;
  return nullptr;
}

int ArtFont::TextWidth(const std::string& text, int scale) {
  // The blank column after the last character is not counted: three characters at scale 2 take (3
  // * 6 - 1) * 2 = 34 pixels. Length is in bytes, so a multi-byte UTF-8 character counts once per
  // byte.
  return text.empty() ? 0 : (static_cast<int>(text.size()) * Advance - 1) * scale;
}

void ArtFont::Draw(Image& image, int x, int y, const std::string& text, Rgba color, int scale) {
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t* glyph = GlyphFor(text[i]);
    // The position comes from i rather than a running cursor, so a skipped character still leaves
    // a full-width gap and the text keeps the width TextWidth reports.
    if (!glyph) continue;
    const int gx = x + static_cast<int>(i) * Advance * scale;
    for (int row = 0; row < GlyphHeight; ++row) {
      for (int col = 0; col < GlyphWidth; ++col) {
        // Column 0 tests bit 4 and column 4 tests bit 0, so a row of 0b10000 sets just the
        // leftmost block.
        if (!(glyph[row] & (1 << (GlyphWidth - 1 - col)))) continue;
        for (int sy = 0; sy < scale; ++sy) {
          for (int sx = 0; sx < scale; ++sx) {
            const int px = gx + col * scale + sx, py = y + row * scale + sy;
            // Clipping is done per pixel, so text may start at negative coordinates or run off an
            // edge and its visible part is still drawn.
            if (px >= 0 && py >= 0 && px < image.Width() && py < image.Height()) image.At(px, py) = color;
          }
        }
      }
    }
  }
}
