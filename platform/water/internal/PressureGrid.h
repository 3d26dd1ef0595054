// A coarse grid under the particle water that makes its motion incompressible over the size of the
// water, not only at the reach of neighbours. The particles' velocities are spread onto the faces of a
// staggered grid (horizontal velocity on the vertical faces, vertical on the horizontal ones), a cell
// holding particles is water and an empty one air, and a face the caller marks solid takes the solid's
// velocity. A pressure with zero in the air is solved so that no water cell gains or loses volume
// (conjugate gradients with an incomplete Cholesky preconditioner), and each particle then takes the
// change that made to the velocity around it. Because the air holds the pressure at zero, water lets go
// of its weight at a free face over the whole depth behind it, as a real liquid does.
//
// Only + - * / and sqrt in the arithmetic, in a fixed order, so it computes the same on every platform.
// The arrays keep their memory from solve to solve.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class PressureGrid {
 public:
  // Lays cells of side `cell`, aligned to multiples of it, over the box with a border of one cell for the
  // faces of the outermost water. False (and no grid) if it would take more than `maxCells` cells.
  bool Reset(float minX, float minY, float maxX, float maxY, float cell, int maxCells);
  // Spreads one particle's velocity onto the faces around it and its count onto the cell centres, and
  // makes the cell it is in water. `tag` names the first particle to land in each cell (see CellTag).
  void Splat(float x, float y, float vx, float vy, int tag);
  // After the last Splat: each face's velocity is the weighted mean of the particles' around it.
  void Average();
  // Cells holding less than `minCount` (weighted) particles are taken as air: a stream or film thinner
  // than a cell is left to move freely, since the grid cannot see it thin as it stretches.
  void KeepWater(float minCount);

  int Width() const { return m_w; }
  int Height() const { return m_h; }
  float Cell() const { return m_cell; }
  // Where a cell's centre is, and whether it holds water.
  float CentreX(int i) const { return (static_cast<float>(m_ox + i) + 0.5f) * m_cell; }
  float CentreY(int j) const { return (static_cast<float>(m_oy + j) + 0.5f) * m_cell; }
  bool Water(int i, int j) const { return m_water[static_cast<size_t>(j) * m_w + i] != 0; }
  int CellTag(int i, int j) const { return m_tag[static_cast<size_t>(j) * m_w + i]; }
  // Faces: vertical face (i, j) lies between cells (i - 1, j) and (i, j), i in [0, Width()]; horizontal
  // face (i, j) between cells (i, j - 1) and (i, j), j in [0, Height()]. A solid face carries `velocity`
  // across it (the solid's own, along the face's normal).
  void SetSolidVertical(int i, int j, float velocity);
  void SetSolidHorizontal(int i, int j, float velocity);

  // Solves for the pressure and corrects the face velocities. A cell crowded beyond `restCount`
  // (weighted particles per cell at the packed spacing) is also given room to expand by `source` of its
  // excess each substep `h`. It starts from the last solve's pressure where the grids overlap (scaled to
  // this substep), which water that moves little has almost right. Returns the iterations taken.
  int Solve(float restCount, float source, float h, int maxIterations);
  // The change the solve made to the velocity at (x, y), from the faces next to water or solid (weighted
  // by their share), and the corrected velocity there.
  void Delta(float x, float y, float& dvx, float& dvy) const;
  void Velocity(float x, float y, float& vx, float& vy) const;
  // Largest absolute divergence (face velocity sum) over the water cells, after Solve.
  float MaxDivergence() const;

 private:
  // One component on one face lattice: values at (i + offX, j + offY) * cell for i in [0, w), j in [0, h).
  struct Lattice {
    int W = 0, H = 0;
    float OffX = 0, OffY = 0;
    std::vector<float> Sum, Weight, Old, New;
    std::vector<uint8_t> Solid, Valid;
    void Reset(int w, int h, float offX, float offY);
  };
  void SplatOn(Lattice& l, float fx, float fy, float value);
  // Interpolates `field` (Old, New or their difference) over the lattice's faces marked valid.
  float Sample(const Lattice& l, float fx, float fy, int field) const;
  // Whether (x, y) is in an inner cell, and where on the grid (in cells from its corner).
  bool Inside(float x, float y, float& fx, float& fy) const;
  void ApplyA(const std::vector<double>& in, std::vector<double>& out) const;
  void Precondition(const std::vector<double>& in, std::vector<double>& out);

  float m_cell = 1.0f, m_inv = 1.0f;
  int m_ox = 0, m_oy = 0, m_w = 0, m_h = 0;
  Lattice m_u, m_v;
  std::vector<float> m_count;
  std::vector<uint8_t> m_water;
  std::vector<int> m_tag;
  // The pressure system over the cells, row by row: the diagonal and the coupling to the cell on the
  // right and above (-1 where both are water and the face between is open, else 0).
  std::vector<double> m_diag, m_right, m_up, m_precon;
  std::vector<double> m_p, m_r, m_z, m_s, m_q;
  // The last solve's pressure, where its grid lay, and its substep: the next solve starts from it.
  std::vector<double> m_lastP;
  int m_lastOx = 0, m_lastOy = 0, m_lastW = 0, m_lastH = 0;
  float m_lastStep = 0.0f;
  bool m_solved = false;
};
