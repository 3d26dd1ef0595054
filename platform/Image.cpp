/*
 * Holds RGBA pixels in memory, moves them to and from PNG files through SDL, and composites and
 * resizes them. Pixels are tightly packed with straight alpha, which decides most of the
 * arithmetic: colours are weighted by alpha before they are mixed and divided by it afterwards.
 * Failures with files show as false or an empty optional.
 */
#include "platform/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

// Negative sizes become 0. The pixel count uses the clamped members, so m_width and m_height must
// stay declared before m_pixels.
Image::Image(int w, int h, Rgba fill)
    : m_width(std::max(w, 0)), m_height(std::max(h, 0)),
      m_pixels(static_cast<size_t>(m_width) * m_height, fill) {}

bool Image::SavePng(const std::string& path) const {
  if (Empty()) return false;
  // The surface borrows this image's memory instead of copying it, so freeing it leaves the pixels
  // alone. The const_cast is there because SDL takes a non-const pointer.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint8_t*>(Data()), m_width, m_height, 32, m_width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return false;
  const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
  SDL_FreeSurface(surface);
  return ok;
}

std::optional<Image> Image::LoadPng(const std::string& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) return std::nullopt;
  // RGBA32 means bytes in r, g, b, a order on any machine, which matches the Rgba struct.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return std::nullopt;
  Image image(rgba->w, rgba->h);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    // Copied row by row because SDL may pad its rows: pitch can be larger than width * 4.
    std::memcpy(image.Data() + static_cast<size_t>(y) * rgba->w * 4,
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                static_cast<size_t>(rgba->w) * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return image;
}

void Image::Blit(const Image& src, int x, int y) {
  // Clips to the overlap: a source 5 wide at x = -3 covers columns 0 and 1 here, read from its
  // columns 3 and 4.
  const int x0 = std::max(0, x), y0 = std::max(0, y);
  const int x1 = std::min(m_width, x + src.Width()), y1 = std::min(m_height, y + src.Height());
  for (int py = y0; py < y1; ++py) {
    for (int px = x0; px < x1; ++px) {
      const Rgba s = src.At(px - x, py - y);
      // Besides saving work, this keeps oa above zero for the division below.
      if (s.a == 0) continue;
      Rgba& d = At(px, py);
      if (s.a == 255) {
        d = s;
        continue;
      }
      const float sa = s.a / 255.0f, da = d.a / 255.0f;
      // Alpha 128 over alpha 128 gives about 0.502 + 0.502 * 0.498 = 0.752, stored as 192.
      const float oa = sa + da * (1.0f - sa);
      auto channel = [&](uint8_t sc, uint8_t dc) {
        const float v = (sc * sa + dc * da * (1.0f - sa)) / oa;
        return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
      };
      d = {channel(s.r, d.r), channel(s.g, d.g), channel(s.b, d.b),
           static_cast<uint8_t>(std::clamp(std::lround(oa * 255.0f), 0L, 255L))};
    }
  }
}

Image Image::Resized(int w, int h) const {
  Image out(w, h);
  if (Empty() || out.Empty()) return out;
  // Source pixels per destination pixel. From width 3 to 2 it is 1.5, so the first output column
  // takes all of column 0 and half of column 1.
  const float sx = static_cast<float>(m_width) / w, sy = static_cast<float>(m_height) / h;
  for (int y = 0; y < h; ++y) {
    const float fy0 = y * sy, fy1 = (y + 1) * sy;
    for (int x = 0; x < w; ++x) {
      const float fx0 = x * sx, fx1 = (x + 1) * sx;
      float r = 0, g = 0, b = 0, a = 0, area = 0;
      // Each source pixel contributes by how much of it lies under the destination footprint.
      for (int iy = static_cast<int>(fy0); iy < std::min(m_height, static_cast<int>(std::ceil(fy1))); ++iy) {
        const float wy = std::min(fy1, iy + 1.0f) - std::max(fy0, static_cast<float>(iy));
        for (int ix = static_cast<int>(fx0); ix < std::min(m_width, static_cast<int>(std::ceil(fx1))); ++ix) {
          const float wgt = wy * (std::min(fx1, ix + 1.0f) - std::max(fx0, static_cast<float>(ix)));
          const Rgba& p = At(ix, iy);
          const float pa = p.a * wgt;
          r += p.r * pa;
          g += p.g * pa;
          b += p.b * pa;
          a += pa;
          area += wgt;
        }
      }
      // A fully transparent footprint keeps the zero fill, and the division by a is avoided.
      if (a <= 0.0f || area <= 0.0f) continue;
      auto to8 = [](float v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); };
      // Colour is divided by summed alpha, alpha by area. One opaque red and one clear pixel merge
      // into red 255 with alpha 128.
      out.At(x, y) = {to8(r / a), to8(g / a), to8(b / a), to8(a / area)};
    }
  }
  return out;
}
