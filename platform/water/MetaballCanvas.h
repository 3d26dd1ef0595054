// Paints water drops as one liquid per colour: every drop adds a soft kernel to a coarse density field
// over the view, and the picture, finer than the field, is where the interpolated density crosses a
// threshold. Near the threshold a lighter band marks the surface, a highlight catches the light on the
// upper side, and a thin darker line closes the outline.
#pragma once
#include <vector>

#include "platform/Image.h"
#include "platform/Math.h"

struct MetaballDrop {
  Vec2 Position;
  float Radius = 0.09f;
  Color Fill;
};

struct MetaballSettings {
  float FieldScale = 0.5f;   // field cells per picture pixel, per axis
  float KernelScale = 3.0f;  // a drop's kernel reaches this many radii
  float Threshold = 0.5f;    // the density of the surface (a lone drop peaks at 1)
  float RimWidth = 0.07f;    // world units of lighter band inside the surface
};

class MetaballCanvas {
 public:
  static constexpr int kMaxColours = 4;  // drops of further colours join the last liquid

  // Paints into `out` (its size sets the resolution; it is cleared first). `view` is the world rectangle
  // the picture covers, bottom-left corner in x, y; picture rows run top down.
  void Paint(const std::vector<MetaballDrop>& drops, Rect view, const MetaballSettings& settings, Image& out);

 private:
  struct Liquid {
    Color fill;
    std::vector<float> field;
    bool any = false;
  };
  std::vector<Liquid> m_liquids;
  std::vector<float> m_gx, m_gy, m_row, m_rowGx, m_rowGy, m_wx;
  std::vector<int> m_ix;
};
