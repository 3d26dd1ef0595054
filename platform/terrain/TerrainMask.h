// A diggable (or not) piece of ground as an alpha bitmap: 255 is full ground, 0 is air, and a cell is
// solid from 128 up. Created by rasterising a world-space polygon; digging lowers the alpha under a
// capsule. The mask is split into square chunks with their own version numbers so colliders and
// textures can redo only the part a cut touched.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/Math.h"

class TerrainMask {
 public:
  static constexpr int kChunkCells = 64;
  // A change also dirties chunks this many cells away: consumers that look at neighbouring cells
  // (the collider's sliver filter, marching squares) stay within it.
  static constexpr int kDirtyMargin = 6;
  static constexpr uint8_t kSolidLevel = 128;
  // At most this many cells a side (at 0.05 units a cell, 51 units): a polygon reaching further keeps
  // the part from its lower-left corner up to the cap. Levels cut their ground to their area at load.
  static constexpr int kMaxCells = 1024;

  // Any simple polygon, concave allowed, either winding. One empty cell is kept round the outside so
  // every outline closes.
  TerrainMask(const std::vector<Vec2>& polygon, float cellSize);

  // Removes a round stamp dragged from a to b (a capsule). hardness 1 clears a cell in one pass;
  // smaller values take that share of full alpha off per pass. Returns true when any cell changed.
  bool CutCapsule(Vec2 a, Vec2 b, float radius, float hardness = 1.0f);

  bool Solid(Vec2 worldPoint) const;
  float SolidFraction() const;  // alpha left over alpha at creation
  // Closed outline loops in world space, solid on the left (outer boundaries counter-clockwise),
  // simplified to under half a cell.
  std::vector<std::vector<Vec2>> Outlines() const;
  int Version() const { return m_version; }

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  Vec2 Origin() const { return m_origin; }  // world position of the lower-left corner of cell (0, 0)
  float CellSize() const { return m_cellSize; }
  const uint8_t* Cells() const { return m_cells.data(); }  // row-major, row 0 at the bottom
  uint8_t At(int i, int j) const {
    return i >= 0 && j >= 0 && i < m_width && j < m_height ? m_cells[static_cast<size_t>(j) * m_width + i] : 0;
  }

  int ChunksX() const { return m_chunksX; }
  int ChunksY() const { return m_chunksY; }
  int ChunkVersion(int cx, int cy) const { return m_chunkVersion[static_cast<size_t>(cy) * m_chunksX + cx]; }

 private:
  std::vector<uint8_t> m_cells;
  std::vector<int> m_chunkVersion;
  int m_width = 0, m_height = 0, m_chunksX = 0, m_chunksY = 0;
  Vec2 m_origin;
  float m_cellSize;
  int m_version = 0;
  int64_t m_alpha = 0, m_originalAlpha = 0;
};
