// Turns a TerrainMask into the picture of its ground: a tileable texture laid over the solid cells in
// world-space coordinates (neighbouring pieces of the same ground line up), with a band along the outline
// so a dug edge reads at a glance: a dark crumbly rim for soft ground, a light bevel for rock.
//
// The picture has PixelsPerCell pixels per mask cell, rows top first; it covers the whole mask. Only the
// region a cut touched needs repainting: distances to the edge are kept per cell between calls.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/Image.h"
#include "platform/Math.h"
#include "platform/terrain/TerrainMask.h"

enum class TerrainEdgeStyle { CrumblyRim, Bevel };

struct TerrainPaintSettings {
  TerrainEdgeStyle Edge = TerrainEdgeStyle::CrumblyRim;
  float EdgeWidth = 0.14f;  // world units
  float TileSize = 2.56f;   // world units one repeat of the texture covers
  Color Tint = Color::White();
};

class TerrainPainter {
 public:
  static constexpr int PixelsPerCell = 3;

  // Mask-local to world: world = Origin + X * local.x + Y * local.y (texture coordinates come from it).
  struct Placement {
    Vec2 Origin{0, 0};
    Vec2 X{1, 0};
    Vec2 Y{0, 1};
  };

  // Repaints everything (sizes the image to the mask).
  void PaintAll(const TerrainMask& mask, const Image& texture, const TerrainPaintSettings& settings,
                const Placement& placement, Image& out);
  // Repaints the cells [i0, i1] x [j0, j1] and what the edge band around them reaches.
  void PaintCells(const TerrainMask& mask, const Image& texture, const TerrainPaintSettings& settings,
                  const Placement& placement, int i0, int j0, int i1, int j1, Image& out);

 private:
  void UpdateDistances(const TerrainMask& mask, int i0, int j0, int i1, int j1, int band);

  std::vector<float> m_distance;  // per cell: cells to the nearest empty cell, capped
  int m_width = 0, m_height = 0;
};
