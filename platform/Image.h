#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One RGBA8 pixel, straight (non-premultiplied) alpha.
struct Rgba {
  uint8_t r, g, b, a;
  bool operator==(const Rgba&) const = default;
};

// An RGBA8 pixel buffer, row-major, top row first.
class Image {
 public:
  Image() = default;
  Image(int w, int h, Rgba fill = {0, 0, 0, 0});

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  bool Empty() const { return m_width == 0 || m_height == 0; }

  Rgba& At(int x, int y) { return m_pixels[static_cast<size_t>(y) * m_width + x]; }
  const Rgba& At(int x, int y) const { return m_pixels[static_cast<size_t>(y) * m_width + x]; }

  const uint8_t* Data() const { return reinterpret_cast<const uint8_t*>(m_pixels.data()); }
  uint8_t* Data() { return reinterpret_cast<uint8_t*>(m_pixels.data()); }

  bool SavePng(const std::string& path) const;
  static std::optional<Image> LoadPng(const std::string& path);

  // Alpha-over composite of src with its top-left corner at (x, y); clipped to this image.
  void Blit(const Image& src, int x, int y);

  // Area-averaged resample (in premultiplied space, so transparent pixels do not darken edges).
  Image Resized(int w, int h) const;

 private:
  int m_width = 0;
  int m_height = 0;
  std::vector<Rgba> m_pixels;
};
