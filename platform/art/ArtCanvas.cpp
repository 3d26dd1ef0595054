/*
 * Composites shapes, height curves, per-pixel callbacks and images into a float pixel buffer.
 * Shape fills go through Raster, which samples signed distance at pixel centres and turns it into
 * coverage; the remaining drawing calls run their own pixel loops. Both routes end in Blend, so
 * clipping and compositing live in one place. Call order matters, because a later call is laid
 * over what earlier ones stored. ToImage reads the result back through Get and rounds it to 8
 * bits.
 */
#include "platform/art/ArtCanvas.h"

#include <cmath>

ArtCanvas::ArtCanvas(int w, int h) : m_width(w), m_height(h), m_pixels(static_cast<size_t>(w) * h * 4, 0.0f) {}

template <class Coverage>
void ArtCanvas::Raster(const ArtShape& shape, const ArtRect& bounds, const ArtPaint& paint, float opacity,
                       Coverage coverage, float none, float full) {
  // The extra pixel on each side keeps anti-aliased pixels that spill past the bounds, and
  // clamping to the canvas keeps the loops off positions that could never be stored.
  const int x0 = std::max(0, static_cast<int>(std::floor(bounds.X0)) - 1);
  const int y0 = std::max(0, static_cast<int>(std::floor(bounds.Y0)) - 1);
  const int x1 = std::min(m_width, static_cast<int>(std::ceil(bounds.X1)) + 1);
  const int y1 = std::min(m_height, static_cast<int>(std::ceil(bounds.Y1)) + 1);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1;) {
      const ArtVec p{x + 0.5f, y + 0.5f};
      const float d = shape.Dist(p);
      // With a bounded distance, the next pixels can be at most one unit nearer per step:
      // a run stays wholly outside while d - k >= none, and wholly inside while d + k <= full.
      int run = 1;
      // For none = 0.5 and d = 4.2, run is 1 + 3 = 4, and the last skipped pixel is still at least
      // 1.2 away. A shape whose distance can change faster than this must leave Bounded false, or
      // edge pixels would be jumped over.
      if (shape.Bounded) {
        if (d >= none) run = 1 + static_cast<int>(d - none);
        else if (d <= full) run = 1 + static_cast<int>(full - d);
      }
      run = std::min(run, x1 - x);
      if (d >= none) {
        x += run;
        continue;
      }
      if (d <= full) {
        // Coverage is one along the run, but the paint is still sampled per pixel because a
        // gradient can vary within it.
        for (int i = 0; i < run; ++i) Blend(x + i, y, paint.At({x + i + 0.5f, p.Y}), opacity);
        x += run;
        continue;
      }
      Blend(x, y, paint.At(p), coverage(d) * opacity);
      ++x;
    }
  }
}

void ArtCanvas::Fill(const ArtShape& shape, const ArtPaint& paint, float opacity) {
  // The ramp is one pixel wide: d = -0.5 gives 1, d = 0 gives 0.5 and d = 0.5 gives 0. The two
  // limits must match where the ramp levels off, or Raster would cut part of it away.
  Raster(shape, shape.Bounds, paint, opacity, [](float d) { return ArtClamp01(0.5f - d); }, 0.5f, -0.5f);
}

void ArtCanvas::FillSoft(const ArtShape& shape, const ArtPaint& paint, float feather, float opacity) {
  const float f = std::max(feather, 1.0f);
  // The fade reaches f pixels to either side of the edge, so the bounds have to grow by f as well.
  Raster(shape, shape.Bounds.Expanded(f), paint, opacity, [f](float d) { return ArtSmoothstep(f, -f, d); }, f, -f);
}

void ArtCanvas::FillOutlined(const ArtShape& shape, const ArtPaint& paint, ArtColor outline, float width) {
  // The body must come second: it covers the middle of the enlarged shape and leaves just the band
  // showing. A translucent paint lets the outline colour through.
  Fill(Expand(shape, width), outline);
  Fill(shape, paint);
}

void ArtCanvas::Shadow(const ArtShape& shape, ArtVec offset, float feather, float opacity) {
  FillSoft(Translate(shape, offset), ArtColor{0.16f, 0.08f, 0.14f, 1.0f}, feather, opacity);
}

void ArtCanvas::Bevel(const ArtShape& shape, float depth, ArtColor light, ArtColor dark) {
  // Since y grows downward, removing a copy shifted by +depth leaves a sliver at the top, and the
  // opposite shift leaves one at the bottom.
  Fill(Subtract(shape, Translate(shape, {0, depth})), light);
  Fill(Subtract(shape, Translate(shape, {0, -depth})), dark);
}

void ArtCanvas::FillBelow(const std::function<float(float)>& height, const ArtPaint& paint, float band,
                          float opacity) {
  for (int x = 0; x < m_width; ++x) {
    const float cx = x + 0.5f;
    const float h = height(cx);
    // Scale the vertical distance by the slope so steep edges stay one pixel soft.
    const float slope = (height(cx + 0.5f) - height(cx - 0.5f));
    // This is the cosine of the slope angle, turning a vertical gap into a perpendicular one: a
    // slope of 1 gives about 0.707.
    const float norm = 1.0f / std::sqrt(1.0f + slope * slope);
    const int y0 = std::max(0, static_cast<int>(std::floor(h - 2)));
    const int y1 = band > 0 ? std::min(m_height, static_cast<int>(std::ceil(h + band + 2))) : m_height;
    for (int y = y0; y < y1; ++y) {
      const float cy = y + 0.5f;
      float cov = ArtClamp01((cy - h) * norm + 0.5f);
      if (band > 0) cov = std::min(cov, ArtClamp01((h + band - cy) * norm + 0.5f));
      if (cov <= 0.0f) continue;
      Blend(x, y, paint.At({cx, cy}), cov * opacity);
    }
  }
}

void ArtCanvas::FillRows(const std::function<ArtColor(float)>& colourAt) {
  for (int y = 0; y < m_height; ++y) {
    const ArtColor c = colourAt(y + 0.5f);
    for (int x = 0; x < m_width; ++x) Blend(x, y, c, 1.0f);
  }
}

void ArtCanvas::Paint(const std::function<ArtColor(int, int)>& fn) {
  for (int y = 0; y < m_height; ++y)
    for (int x = 0; x < m_width; ++x) Blend(x, y, fn(x, y), 1.0f);
}

void ArtCanvas::Draw(const Image& image, int x, int y, float opacity) {
  for (int py = std::max(0, y); py < std::min(m_height, y + image.Height()); ++py) {
    for (int px = std::max(0, x); px < std::min(m_width, x + image.Width()); ++px) {
      const Rgba& s = image.At(px - x, py - y);
      if (s.a == 0) continue;
      Blend(px, py, {s.r / 255.0f, s.g / 255.0f, s.b / 255.0f, s.a / 255.0f}, opacity);
    }
  }
}

void ArtCanvas::Blend(int x, int y, ArtColor c, float coverage) {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
  // Takes straight-alpha colour and stores it premultiplied. Opaque red at coverage 0.5 over an
  // empty pixel becomes 0.5, 0, 0, 0.5, and Get divides by alpha to recover pure red.
  const float a = ArtClamp01(c.A * coverage);
  if (a <= 0.0f) return;
  float* d = &m_pixels[(static_cast<size_t>(y) * m_width + x) * 4];
  const float keep = 1.0f - a;
  d[0] = c.R * a + d[0] * keep;
  d[1] = c.G * a + d[1] * keep;
  d[2] = c.B * a + d[2] * keep;
  d[3] = a + d[3] * keep;
}

ArtColor ArtCanvas::Get(int x, int y) const {
  // Callers must pass a position on the canvas, as there is no range check here like the one in
  // Blend.
  const float* d = &m_pixels[(static_cast<size_t>(y) * m_width + x) * 4];
  if (d[3] <= 0.0f) return {0, 0, 0, 0};
  return {d[0] / d[3], d[1] / d[3], d[2] / d[3], d[3]};
}

Image ArtCanvas::ToImage() const {
  Image out(m_width, m_height);
  // Adding 0.5 before truncating rounds to nearest, so 0.5 becomes 128.
  auto to8 = [](float v) { return static_cast<uint8_t>(ArtClamp01(v) * 255.0f + 0.5f); };
  for (int y = 0; y < m_height; ++y) {
    for (int x = 0; x < m_width; ++x) {
      const ArtColor c = Get(x, y);
      const uint8_t a = to8(c.A);
      out.At(x, y) = a == 0 ? Rgba{0, 0, 0, 0} : Rgba{to8(c.R), to8(c.G), to8(c.B), a};
    }
  }
  return out;
}
