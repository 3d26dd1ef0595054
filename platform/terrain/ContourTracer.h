// Marching squares over a byte grid: the outlines where the samples cross a threshold, as oriented
// polylines with the solid side on the left (so loops round solids run counter-clockwise and Box2D's
// one-sided chain normals face out of the solid).
#pragma once
#include <cstdint>
#include <vector>

#include "platform/Math.h"

struct ContourLine {
  std::vector<Vec2> Points;
  bool Closed = false;  // open lines start and end on the border of the traced grid
};

class ContourTracer {
 public:
  // Traces every square of a w x h sample grid (row stride `stride`). Sample (i, j) sits at world
  // origin + (i0 + i + 0.5, j0 + j + 0.5) * cellSize; a sample is solid when >= threshold. Points on
  // the grid border depend only on the two samples of their edge and the global index, so two
  // neighbouring grids that share a border row produce bit-identical end points there.
  void Trace(const uint8_t* samples, int w, int h, int stride, int i0, int j0, Vec2 origin, float cellSize,
             uint8_t threshold, std::vector<ContourLine>& out);

 private:
  std::vector<int> m_next;   // per edge crossing: the crossing the outline goes to next, or -1
  std::vector<uint8_t> m_hasPrev;
  std::vector<int> m_from;   // crossings with an outgoing segment, in scan order
};
