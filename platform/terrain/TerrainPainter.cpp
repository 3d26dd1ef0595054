/*
 * Renders mask cells into pixels by working out a coverage, a texture colour and an edge shade for
 * each one. PaintCells does the work: it brings m_distance up to date for the affected cells
 * first, because the pixel loop shades from it, then samples mask and distances at pixel centres.
 * PaintAll takes the same path after invalidating the distances. They are matched to a mask by
 * size alone, so switching to another mask of equal size needs PaintAll.
 */
#include "platform/terrain/TerrainPainter.h"

#include <algorithm>
#include <cmath>

namespace {

// Hash-based value noise in 0..1, smooth between lattice points one unit apart.
float Hash(int x, int y) {
  // Unsigned arithmetic wraps, so negative coordinates and large products are well defined and a
  // lattice point keeps its value across repaints.
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return float((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

float ValueNoise(float x, float y) {
  // Floor, not truncation, keeps the fraction in 0..1 below zero: -0.3 gives lattice point -1 and
  // fraction 0.7.
  const float fx = std::floor(x), fy = std::floor(y);
  const int ix = int(fx), iy = int(fy);
  float tx = x - fx, ty = y - fy;
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  const float a = Hash(ix, iy), b = Hash(ix + 1, iy), c = Hash(ix, iy + 1), d = Hash(ix + 1, iy + 1);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float SmoothStep(float e0, float e1, float v) {
  const float t = Mathf::Clamp01((v - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

float Bilinear(const uint8_t* g, int w, int h, float x, float y) {
  const float fx = std::floor(x), fy = std::floor(y);
  const int i = int(fx), j = int(fy);
  const float tx = x - fx, ty = y - fy;
  auto at = [&](int a, int b) -> float {
    // Cells outside the mask count as empty, so coverage falls off at the mask's border.
    return a >= 0 && b >= 0 && a < w && b < h ? float(g[size_t(b) * w + a]) : 0.0f;
  };
  const float top = at(i, j) + (at(i + 1, j) - at(i, j)) * tx;
  const float bottom = at(i, j + 1) + (at(i + 1, j + 1) - at(i, j + 1)) * tx;
  return top + (bottom - top) * ty;
}

float Bilinear(const std::vector<float>& g, int w, int h, float x, float y) {
  x = Mathf::Clamp(x, 0.0f, float(w - 1));
  y = Mathf::Clamp(y, 0.0f, float(h - 1));
  // The base cell stops one short of the last so that i + 1 exists: x = w - 1 gives i = w - 2 and
  // tx = 1. In a grid one cell wide, the clamp in at() reads cell 0 twice.
  const int i = std::min(int(x), w - 2 < 0 ? 0 : w - 2), j = std::min(int(y), h - 2 < 0 ? 0 : h - 2);
  const float tx = x - float(i), ty = y - float(j);
  auto at = [&](int a, int b) { return g[size_t(std::min(b, h - 1)) * w + std::min(a, w - 1)]; };
  const float top = at(i, j) + (at(i + 1, j) - at(i, j)) * tx;
  const float bottom = at(i, j + 1) + (at(i + 1, j + 1) - at(i, j + 1)) * tx;
  return top + (bottom - top) * ty;
}

}  // namespace

void TerrainPainter::PaintAll(const TerrainMask& mask, const Image& texture, const TerrainPaintSettings& settings,
                              const Placement& placement, Image& out) {
  m_width = 0;  // distances start over
  PaintCells(mask, texture, settings, placement, 0, 0, mask.Width() - 1, mask.Height() - 1, out);
}

void TerrainPainter::UpdateDistances(const TerrainMask& mask, int i0, int j0, int i1, int j1, int band) {
  const int w = mask.Width(), h = mask.Height();
  // The cap is what makes a local update enough: a cell changed at least band cells away cannot
  // alter a capped distance.
  const float cap = float(band);
  const uint8_t* cells = mask.Cells();
  for (int j = j0; j <= j1; ++j)
    for (int i = i0; i <= i1; ++i)
      m_distance[size_t(j) * w + i] = cells[size_t(j) * w + i] >= TerrainMask::kSolidLevel ? cap : 0.0f;
  // Two chamfer sweeps; cells outside the region keep distances the change could not have reached.
  auto relax = [&](int i, int j, int di, int dj, float cost, float& d) {
    const int a = i + di, b = j + dj;
    // Neighbours beyond the mask are skipped rather than taken as empty, so the mask's border
    // alone starts no rim.
    if (a < 0 || b < 0 || a >= w || b >= h) return;
    d = std::min(d, m_distance[size_t(b) * w + a] + cost);
  };
  constexpr float kDiag = 1.41421356f;
  // This sweep carries distances rightward and up the rows, the next one back. Both are needed: a
  // cell whose nearest empty cell lies to its right learns of it only in the second.
  for (int j = j0; j <= j1; ++j)
    for (int i = i0; i <= i1; ++i) {
      float& d = m_distance[size_t(j) * w + i];
      if (d == 0) continue;
      relax(i, j, -1, 0, 1, d);
      relax(i, j, 0, -1, 1, d);
      relax(i, j, -1, -1, kDiag, d);
      relax(i, j, 1, -1, kDiag, d);
    }
  for (int j = j1; j >= j0; --j)
    for (int i = i1; i >= i0; --i) {
      float& d = m_distance[size_t(j) * w + i];
      if (d == 0) continue;
      relax(i, j, 1, 0, 1, d);
      relax(i, j, 0, 1, 1, d);
      relax(i, j, 1, 1, kDiag, d);
      relax(i, j, -1, 1, kDiag, d);
    }
}

void TerrainPainter::PaintCells(const TerrainMask& mask, const Image& texture, const TerrainPaintSettings& settings,
                                const Placement& placement, int i0, int j0, int i1, int j1, Image& out) {
  const int w = mask.Width(), h = mask.Height(), k = PixelsPerCell;
  if (w <= 0 || h <= 0) return;
  const float cell = mask.CellSize();
  if (m_width != w || m_height != h) {
    m_width = w;
    m_height = h;
    m_distance.assign(size_t(w) * h, 0.0f);
    i0 = 0, j0 = 0, i1 = w - 1, j1 = h - 1;
    UpdateDistances(mask, 0, 0, w - 1, h - 1, int(std::ceil(settings.EdgeWidth / cell)) + 2);
  } else {
    // With EdgeWidth 0.14 and cells of 0.05, 2.8 rounds up to 3 and band is 5, so the range grows
    // by five cells on each side.
    const int band = int(std::ceil(settings.EdgeWidth / cell)) + 2;
    i0 = std::max(0, i0 - band), j0 = std::max(0, j0 - band);
    i1 = std::min(w - 1, i1 + band), j1 = std::min(h - 1, j1 + band);
    // A range wholly outside the mask comes out of the clipping inverted.
    if (i0 > i1 || j0 > j1) return;
    UpdateDistances(mask, i0, j0, i1, j1, band);
  }
  // A new image holds no earlier pixels, so the whole mask is painted even if only some distances
  // were refreshed.
  if (out.Width() != w * k || out.Height() != h * k) {
    out = Image(w * k, h * k);
    i0 = 0, j0 = 0, i1 = w - 1, j1 = h - 1;
  }

  const int tw = texture.Width(), th = texture.Height();
  const bool crumbly = settings.Edge == TerrainEdgeStyle::CrumblyRim;
  const float edgeCells = std::max(settings.EdgeWidth / cell, 0.5f);
  const float alphaPerPixel = 255.0f / float(k);
  const Color rimColor = crumbly ? Color(0.20f, 0.12f, 0.07f) : Color(0.93f, 0.93f, 0.96f);
  const uint8_t* cells = mask.Cells();

  // Image rows run top down; mask rows bottom up.
  const int x0 = i0 * k, x1 = (i1 + 1) * k - 1;
  // The flip swaps the ends: with h = 10 and k = 3, mask row 0 covers image rows 27 to 29.
  const int y0 = (h - 1 - j1) * k, y1 = (h - j0) * k - 1;
  for (int y = y0; y <= y1; ++y) {
    const float v = float(h) - (float(y) + 0.5f) / float(k);  // cells from the bottom
    for (int x = x0; x <= x1; ++x) {
      const float u = (float(x) + 0.5f) / float(k);
      const Vec2 local = mask.Origin() + Vec2{u, v} * cell;
      const Vec2 world = placement.Origin + placement.X * local.x + placement.Y * local.y;
      const float grain = crumbly ? ValueNoise(world.x * 14.0f, world.y * 14.0f) - 0.5f : 0.0f;
      // A cell's value sits at its centre, hence the half-cell shift: u = 4.5 reads column 4
      // unblended.
      const float alpha = Bilinear(cells, w, h, u - 0.5f, v - 0.5f);
      // A full step between neighbouring cells spreads over k pixels, 85 levels each for k = 3, so
      // the outline softens over about one pixel around level 128. Grain moves that threshold
      // between 83 and 173, which roughens the outline but cannot pierce full cells or speckle
      // empty ones.
      const float cover = Mathf::Clamp01((alpha - 128.0f - grain * 90.0f) / alphaPerPixel + 0.5f);
      Rgba& px = out.At(x, y);
      if (cover <= 0) {
        px = {0, 0, 0, 0};
        continue;
      }
      Color c{0.55f, 0.38f, 0.22f, 1.0f};
      if (tw > 0 && th > 0) {
        float tu = world.x / settings.TileSize, tv = -world.y / settings.TileSize;
        tu -= std::floor(tu);
        tv -= std::floor(tv);
        // A tiny negative coordinate can round up to exactly 1 after wrapping; the clamp keeps the
        // index inside the texture.
        const Rgba t = texture.At(std::min(tw - 1, int(tu * float(tw))), std::min(th - 1, int(tv * float(th))));
        c = {t.r / 255.0f, t.g / 255.0f, t.b / 255.0f, t.a / 255.0f};
      }
      const float d = Bilinear(m_distance, w, h, u - 0.5f, v - 0.5f);
      if (crumbly) {
        const float rim = 1.0f - SmoothStep(0.0f, edgeCells, d + grain * edgeCells * 0.8f);
        c = Color::Lerp(c, rimColor, rim * 0.75f);
      } else {
        // Lit from above: the upper side of an edge catches more light than the lower one.
        const float gy = Bilinear(m_distance, w, h, u - 0.5f, v + 0.5f) - Bilinear(m_distance, w, h, u - 0.5f, v - 1.5f);
        const float bevel = 1.0f - SmoothStep(0.0f, edgeCells, d);
        // Distance falls towards an edge, so gy is negative under an upper edge and positive above
        // a lower one: -2 clamps to full light, +2 to none.
        const float lit = Mathf::Clamp01(0.55f - gy * 0.35f);
        c = Color::Lerp(c, rimColor, bevel * lit * 0.8f);
        const float line = 1.0f - SmoothStep(0.0f, 0.9f, d);
        c = Color::Lerp(c, Color(0.22f, 0.22f, 0.25f), line * 0.55f);
      }
      c = c * settings.Tint;
      // Coverage goes into alpha only; the colour channels are not premultiplied.
      px = {uint8_t(Mathf::Clamp01(c.r) * 255.0f + 0.5f), uint8_t(Mathf::Clamp01(c.g) * 255.0f + 0.5f),
            uint8_t(Mathf::Clamp01(c.b) * 255.0f + 0.5f), uint8_t(Mathf::Clamp01(c.a * cover) * 255.0f + 0.5f)};
    }
  }
}
