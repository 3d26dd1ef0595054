#pragma once

#include <functional>
#include <vector>

#include "platform/Image.h"
#include "platform/art/ArtPaint.h"
#include "platform/art/ArtShape.h"

// Float RGBA drawing surface (premultiplied internally) that rasterises distance-field shapes
// with one pixel of anti-aliasing.
class ArtCanvas {
 public:
  ArtCanvas(int w, int h);

  int Width() const { return m_width; }
  int Height() const { return m_height; }

  void Fill(const ArtShape& shape, const ArtPaint& paint, float opacity = 1.0f);
  // Edge fades over `feather` pixels instead of one: glows, shadows, soft blobs.
  void FillSoft(const ArtShape& shape, const ArtPaint& paint, float feather, float opacity = 1.0f);
  // Outline band drawn outside the shape, then the shape itself.
  void FillOutlined(const ArtShape& shape, const ArtPaint& paint, ArtColor outline, float width);
  // A soft drop shadow beneath the shape.
  void Shadow(const ArtShape& shape, ArtVec offset, float feather, float opacity);
  // Light rim along the top and dark rim along the bottom, clipped to the shape: a cheap bevel.
  void Bevel(const ArtShape& shape, float depth, ArtColor light, ArtColor dark);
  // Region below the curve y = height(x), evaluated once per column; with band > 0 only the
  // strip of that thickness under the curve. Much cheaper than a shape for wide terrain.
  void FillBelow(const std::function<float(float)>& height, const ArtPaint& paint, float band = 0,
                 float opacity = 1.0f);
  // Whole rows of one colour each, e.g. a sky gradient or a haze over everything.
  void FillRows(const std::function<ArtColor(float y)>& colourAt);
  // Colour computed for every pixel, blended over what is there.
  void Paint(const std::function<ArtColor(int x, int y)>& fn);
  void Draw(const Image& image, int x, int y, float opacity = 1.0f);

  void Blend(int x, int y, ArtColor c, float coverage);
  ArtColor Get(int x, int y) const;  // straight alpha
  Image ToImage() const;

 private:
  // Coverage is a function of distance: zero at or above `none`, one at or below `full`.
  template <class Coverage>
  void Raster(const ArtShape& shape, const ArtRect& bounds, const ArtPaint& paint, float opacity, Coverage coverage,
              float none, float full);

  int m_width, m_height;
  std::vector<float> m_pixels;  // premultiplied r, g, b, a
};
