// Paints water drops as one liquid per colour: every drop adds a soft kernel to a coarse density field
// over the view, and the picture, finer than the field, is where the interpolated density crosses a
// threshold. A moving drop's kernel is drawn out along its path over the last moment, so a falling stream
// joins into one jet. Near the threshold a lighter band marks the surface, a highlight catches the light
// on the upper side and a thin darker line closes the outline; inside, the water darkens with its depth
// below the surface above it and with its density, and lets a little of what is behind it show through.
// Over the liquid come drawn splash droplets and steam tints.
#pragma once
#include <vector>

#include "platform/Image.h"
#include "platform/Math.h"
#include "platform/render/Letterbox.h"

struct MetaballDrop {
  Vec2 Position;
  float Radius = 0.09f;
  Color Fill;
  Vec2 Velocity{};  // world units per second; draws the drop out behind it
  bool operator==(const MetaballDrop&) const = default;
};

// A small white droplet drawn over the water (a splash is a few of them).
struct MetaballSplash {
  Vec2 Position;
  float Radius = 0.05f;
  float Alpha = 1;
  bool operator==(const MetaballSplash&) const = default;
};

// Turns the water within Radius of Center towards Tint, fully at the centre (times Strength), not at all
// at the edge.
struct MetaballTint {
  Vec2 Center;
  float Radius = 1;
  float Strength = 1;
  Color Tint = Color::Hex(0xc9d0d6);
  bool operator==(const MetaballTint&) const = default;
};

struct MetaballSettings {
  float FieldScale = 0.5f;    // field cells per picture pixel, per axis
  float KernelScale = 3.0f;   // a drop's kernel reaches this many radii
  float Threshold = 0.5f;     // the density of the surface (a lone drop peaks at 1)
  float RimWidth = 0.07f;     // world units of lighter band inside the surface
  float Stretch = 0.08f;      // seconds of a drop's path its kernel covers
  float MaxStretch = 0.8f;    // world units, at most
  float DepthRange = 1.6f;    // world units below the surface over which the water darkens fully
  float BodyAlpha = 0.8f;     // opacity of the water's body (the fill's alpha scales it)
  bool operator==(const MetaballSettings&) const = default;
};

class MetaballCanvas {
 public:
  static constexpr int kMaxColours = 4;  // drops of further colours join the last liquid

  // Paints into `out` (its size sets the resolution; it is cleared first). `view` is the world rectangle
  // the picture covers, bottom-left corner in x, y; picture rows run top down. The picture this canvas
  // painted last, unchanged since, is cleared only where it was painted; any other is cleared whole.
  void Paint(const std::vector<MetaballDrop>& drops, Rect view, const MetaballSettings& settings, Image& out,
             const std::vector<MetaballSplash>& splashes = {}, const std::vector<MetaballTint>& tints = {});
  // The rectangle of the last picture that holds every pixel it painted (every other pixel is fully
  // transparent); empty when it painted nothing.
  IntRect PaintedArea() const { return m_area; }

 private:
  struct Liquid {
    Color fill;
    std::vector<float> field;
    // Per field row, the columns splatted (lo > hi: none); the field is zero everywhere else.
    std::vector<int> lo, hi;
    bool any = false;
  };
  void ClearField(Liquid& l, int fw, int fh);
  void Grow(int x0, int y0, int x1, int y1);
  void Splat(Liquid& l, const MetaballDrop& d, Rect view, const MetaballSettings& settings, int fw, int fh);
  void DrawTints(const std::vector<MetaballTint>& tints, Rect view, Image& out);
  void DrawSplashes(const std::vector<MetaballSplash>& splashes, Rect view, Image& out);

  std::vector<Liquid> m_liquids;
  std::vector<float> m_gx, m_gy, m_row, m_rowGx, m_rowGy, m_wx;
  std::vector<int> m_ix;
  std::vector<int> m_run;  // per picture column: pixels of liquid since its surface above
  std::vector<float> m_depthRamp;
  std::vector<uint8_t> m_gradDone;  // per field row: its gradient is worked out
  IntRect m_area;                   // of the last picture
  const uint8_t* m_lastPicture = nullptr;
  int m_lastWidth = 0, m_lastHeight = 0;
};
