/*
 * Rasterises a polygon into a grid of alpha bytes that afterwards only goes down. The constructor
 * fixes the size, origin and chunk layout; CutCapsule subtracts alpha, keeps the sum m_alpha in
 * step and raises the version of the chunks around the change, which tells users of the mask what
 * to redo. Solid and Outlines judge the current cells by kSolidLevel, while SolidFraction compares
 * alpha sums. A rejected polygon leaves no cells and no chunks, and Solid and CutCapsule then
 * return false.
 */
#include "platform/terrain/TerrainMask.h"

#include <algorithm>
#include <cmath>

#include "platform/terrain/ContourTracer.h"
#include "platform/terrain/Polyline.h"

// A zero or negative cellSize becomes 1e-4, because sizes and positions are divided by it.
TerrainMask::TerrainMask(const std::vector<Vec2>& polygon, float cellSize) : m_cellSize(std::max(cellSize, 1e-4f)) {
  if (polygon.size() < 3) {
    m_chunksX = m_chunksY = 0;
    return;
  }
  Vec2 lo = polygon[0], hi = polygon[0];
  for (Vec2 p : polygon) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
      m_chunksX = m_chunksY = 0;  // no ground rather than a mask of undefined size
      return;
    }
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  // Moves the grid out by one cell so row 0 and column 0 stay air; the + 2 below leaves room on
  // the far side too. An extent of 1 with cells of 0.25 gives 4 + 2 = 6 cells.
  m_origin = lo - Vec2{m_cellSize, m_cellSize};
  // Sizes are worked out in double and capped before they become ints: a polygon reaching far out
  // keeps the cells from its lower-left corner up to the cap, and its scanlines stop there.
  auto cells = [this](float extent) {
    double n = std::ceil(double(extent) / m_cellSize) + 2;
    return static_cast<int>(std::clamp(n, 3.0, double(kMaxCells)));
  };
  m_width = cells(hi.x - lo.x);
  m_height = cells(hi.y - lo.y);
  m_cells.assign(static_cast<size_t>(m_width) * m_height, 0);

  // Even-odd scanlines through the cell centres; a cell is ground when its centre is inside.
  std::vector<float> xs;
  const size_t n = polygon.size();
  for (int j = 0; j < m_height; ++j) {
    const float y = m_origin.y + (j + 0.5f) * m_cellSize;
    xs.clear();
    for (size_t k = 0; k < n; ++k) {
      const Vec2 a = polygon[k], b = polygon[(k + 1) % n];
      // Horizontal edges are skipped here as well, so the division below never has a zero height.
      if ((a.y <= y) == (b.y <= y)) continue;  // half-open, so shared vertices count once
      xs.push_back(a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x));
    }
    // Once sorted, the crossings pair up as entry and exit, whatever the winding.
    std::sort(xs.begin(), xs.end());
    for (size_t k = 0; k + 1 < xs.size(); k += 2) {
      // Picks the centres from the entry up to, but not including, the exit. Crossings at 1.2 and
      // 3.5 cells give ceil(0.7) = 1 and ceil(3.0) - 1 = 2, so a centre exactly on a shared edge
      // belongs to one side only.
      const double c0 = std::ceil(double(xs[k] - m_origin.x) / m_cellSize - 0.5);
      const double c1 = std::ceil(double(xs[k + 1] - m_origin.x) / m_cellSize - 0.5) - 1;
      const int i0 = static_cast<int>(std::clamp(c0, 0.0, double(m_width)));
      const int i1 = static_cast<int>(std::clamp(c1, -1.0, double(m_width - 1)));
      for (int i = i0; i <= i1; ++i) m_cells[static_cast<size_t>(j) * m_width + i] = 255;
    }
  }
  for (uint8_t c : m_cells) m_originalAlpha += c;
  m_alpha = m_originalAlpha;
  m_chunksX = (m_width + kChunkCells - 1) / kChunkCells;
  m_chunksY = (m_height + kChunkCells - 1) / kChunkCells;
  m_chunkVersion.assign(static_cast<size_t>(m_chunksX) * m_chunksY, 0);
}

bool TerrainMask::CutCapsule(Vec2 a, Vec2 b, float radius, float hardness) {
  if (radius <= 0.0f || hardness <= 0.0f || m_cells.empty()) return false;
  // At least 1, so a tiny positive hardness still digs. Hardness 0.5 rounds to 128 and takes a
  // full cell to 127, just below solid, in one pass.
  const int take = std::clamp(static_cast<int>(std::lround(hardness * 255.0f)), 1, 255);
  const float inv = 1.0f / m_cellSize;
  // Cell-space capsule; cell (i, j) has its centre at (i + 0.5, j + 0.5).
  const Vec2 ca = (a - m_origin) * inv - Vec2{0.5f, 0.5f}, cb = (b - m_origin) * inv - Vec2{0.5f, 0.5f};
  const float r = radius * inv, r2 = r * r;
  if (!std::isfinite(ca.x) || !std::isfinite(ca.y) || !std::isfinite(cb.x) || !std::isfinite(cb.y) || !std::isfinite(r))
    return false;
  // Clamped in float before the conversion, so a capsule far off the mask converts no huge value.
  auto cell = [](float v, int hiCell) { return static_cast<int>(std::clamp(v, -1.0f, float(hiCell) + 1.0f)); };
  // The clamp leaves room for values just off the grid, so a capsule wholly outside ends with i0 >
  // i1 or j0 > j1 and returns early.
  const int i0 = std::max(0, cell(std::ceil(std::min(ca.x, cb.x) - r), m_width));
  const int i1 = std::min(m_width - 1, cell(std::floor(std::max(ca.x, cb.x) + r), m_width));
  const int j0 = std::max(0, cell(std::ceil(std::min(ca.y, cb.y) - r), m_height));
  const int j1 = std::min(m_height - 1, cell(std::floor(std::max(ca.y, cb.y) + r), m_height));
  if (i0 > i1 || j0 > j1) return false;
  const Vec2 e = cb - ca;
  const float len2 = e.LengthSquared();
  // The box of changed cells starts inside out; if ci1 is still negative after the loops, nothing
  // changed.
  int ci0 = m_width, ci1 = -1, cj0 = m_height, cj1 = -1;
  for (int j = j0; j <= j1; ++j) {
    uint8_t* row = m_cells.data() + static_cast<size_t>(j) * m_width;
    for (int i = i0; i <= i1; ++i) {
      // Skipping air means a pass over ground already dug raises no version and returns false.
      if (row[i] == 0) continue;
      const Vec2 p{static_cast<float>(i), static_cast<float>(j)};
      // When a equals b, t is 0 and the capsule becomes a disc.
      const float t = len2 > 0 ? std::clamp(Vec2::Dot(p - ca, e) / len2, 0.0f, 1.0f) : 0.0f;
      if ((p - (ca + e * t)).LengthSquared() > r2) continue;
      const int next = std::max(0, row[i] - take);
      // Needs the old value, so it comes before the store. A cell with 100 left and a take of 128
      // gives up only 100.
      m_alpha -= row[i] - next;
      row[i] = static_cast<uint8_t>(next);
      ci0 = std::min(ci0, i); ci1 = std::max(ci1, i); cj0 = std::min(cj0, j); cj1 = std::max(cj1, j);
    }
  }
  if (ci1 < 0) return false;
  ++m_version;
  // The margin reaches chunks that read across their border: a change in column 60 gives (60 + 6)
  // / 64 = 1, so chunk 1 is redone along with chunk 0.
  const int x0 = std::max(0, (ci0 - kDirtyMargin) / kChunkCells), x1 = std::min(m_chunksX - 1, (ci1 + kDirtyMargin) / kChunkCells);
  const int y0 = std::max(0, (cj0 - kDirtyMargin) / kChunkCells), y1 = std::min(m_chunksY - 1, (cj1 + kDirtyMargin) / kChunkCells);
  for (int cy = y0; cy <= y1; ++cy)
    for (int cx = x0; cx <= x1; ++cx) ++m_chunkVersion[static_cast<size_t>(cy) * m_chunksX + cx];
  return true;
}

bool TerrainMask::Solid(Vec2 p) const {
  const Vec2 c = (p - m_origin) / m_cellSize;
  // Phrased as a negated test so that NaN fails it too and never reaches the conversion to int.
  if (!(c.x >= 0 && c.y >= 0 && c.x < float(m_width) && c.y < float(m_height))) return false;
  return At(static_cast<int>(c.x), static_cast<int>(c.y)) >= kSolidLevel;
}

// Weighs alpha rather than counting solid cells, so a soft pass lowers it even while the cells
// still count as solid.
float TerrainMask::SolidFraction() const {
  return m_originalAlpha > 0 ? static_cast<float>(static_cast<double>(m_alpha) / static_cast<double>(m_originalAlpha)) : 0.0f;
}

std::vector<std::vector<Vec2>> TerrainMask::Outlines() const {
  std::vector<ContourLine> lines;
  ContourTracer tracer;
  // Traces the raw cells in one piece, without chunk seams or the collider's opening, so slivers
  // that have no collider can still appear here.
  tracer.Trace(m_cells.data(), m_width, m_height, m_width, 0, 0, m_origin, m_cellSize, kSolidLevel, lines);
  std::vector<std::vector<Vec2>> loops;
  for (ContourLine& line : lines) {
    // The border row is always empty, so every line closes.
    SimplifyPolyline(line.Points, true, 0.4f * m_cellSize);
    if (line.Points.size() >= 3) loops.push_back(std::move(line.Points));
  }
  return loops;
}
