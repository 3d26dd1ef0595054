// Drawing by our own loops into 32-bit pixels (ARGB8888 words: B, G, R, A in memory), for the software
// output, where the renderer's general paths cost most: a blended copy of a picture 1:1 (four pixels at
// a time with SSE2, one at a time elsewhere) and a picture placed on any parallelogram (turned, scaled,
// mirrored), sampled nearest or bilinear. Blending is the renderer's own, with its rounding: the
// picture's colour times the tint, then
//   alpha:    d = s * a / 255 + d * (255 - a) / 255 (alpha likewise, with s = 255)
//   additive: d = min(255, d + s * a / 255) (alpha kept)
//   opaque:   d = s.
//   premultiplied: d = s + d * (255 - sa) / 255 (alpha too), for a picture made by Premultiply: the same
//             pixels as the alpha blend of the picture before it, untinted, with half the work a pixel.
#pragma once
#include <cstddef>
#include <cstdint>

namespace DirectDraw {

enum class Blend { Opaque, Alpha, Additive, Premultiplied };

// Pixels being drawn into, and the part of them that may change.
struct Target {
  uint32_t* pixels = nullptr;
  int pitch = 0;  // in pixels
  int clipX = 0, clipY = 0, clipW = 0, clipH = 0;
};

// A picture: ARGB8888 words, `pitch` pixels a row.
struct Picture {
  const uint32_t* pixels = nullptr;
  int width = 0, height = 0, pitch = 0;
};

struct Tint {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  bool White() const { return r == 255 && g == 255 && b == 255; }
};

// Straight colour to premultiplied, in place, rounded as the alpha blend rounds it (for Blend::Premultiplied).
void Premultiply(uint32_t* pixels, size_t count);

// A rectangle of one premultiplied colour (ARGB) blended over the target, as Blend::Premultiplied blends.
void Fill(const Target& target, int x, int y, int w, int h, uint32_t colour);

// The whole picture with its top-left corner on output pixel (x, y). A premultiplied picture takes no tint.
void Copy(const Target& target, const Picture& picture, int x, int y, Tint tint, Blend blend);

// The picture on the parallelogram whose corners are the picture's top-left, top-right and bottom-left
// (output pixels, y down); its fourth corner is tr + bl - tl. A pixel is drawn when its centre is inside.
// `smooth` samples bilinearly (texel centres at half texels, edges clamped), otherwise the nearest texel.
void Quad(const Target& target, const Picture& picture, float tlx, float tly, float trx, float try_, float blx,
          float bly, Tint tint, Blend blend, bool smooth);

}  // namespace DirectDraw
