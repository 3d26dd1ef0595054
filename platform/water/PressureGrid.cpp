#include "platform/water/internal/PressureGrid.h"

#include <algorithm>
#include <cmath>

namespace {

// A water cell with no open face to air (a closed, full container) has a pressure fixed only up to a
// constant; this much of a spring to zero keeps the system definite without changing open water.
constexpr double kPressureAnchor = 1e-4;
// Modified incomplete Cholesky: how much of the dropped fill is put back on the diagonal, and the share of
// the diagonal below which a pivot is taken as it is.
constexpr double kMicTau = 0.97;
constexpr double kMicSigma = 0.25;

inline int FloorIndex(float v) {
  // The grid is laid over the particles, so v is in range; the clamp keeps a stray one out of the arrays.
  if (!(v > -1.0e6f)) return -1000000;
  if (v > 1.0e6f) return 1000000;
  return static_cast<int>(std::floor(v));
}

}  // namespace

void PressureGrid::Lattice::Reset(int w, int h, float offX, float offY) {
  W = w; H = h; OffX = offX; OffY = offY;
  const size_t size = static_cast<size_t>(w) * static_cast<size_t>(h);
  Sum.assign(size, 0.0f);
  Weight.assign(size, 0.0f);
  Old.assign(size, 0.0f);
  New.assign(size, 0.0f);
  Solid.assign(size, 0);
  Valid.assign(size, 0);
}

bool PressureGrid::Reset(float minX, float minY, float maxX, float maxY, float cell, int maxCells) {
  // The last solve's pressure is kept for the next to start from, if its cells are the same size.
  if (m_solved && cell == m_cell) {
    m_lastP.swap(m_p);
    m_lastOx = m_ox; m_lastOy = m_oy; m_lastW = m_w; m_lastH = m_h;
  } else {
    m_lastW = m_lastH = 0;
  }
  m_solved = false;
  m_w = m_h = 0;
  if (!(cell > 0.0f) || !(maxX >= minX) || !(maxY >= minY)) return false;
  const float inv = 1.0f / cell;
  const float spanX = (maxX - minX) * inv, spanY = (maxY - minY) * inv;
  if (!(spanX + 3.0f < 32768.0f) || !(spanY + 3.0f < 32768.0f) ||
      (spanX + 3.0f) * (spanY + 3.0f) > static_cast<float>(maxCells))
    return false;
  m_cell = cell;
  m_inv = inv;
  m_ox = FloorIndex(minX * inv) - 1;
  m_oy = FloorIndex(minY * inv) - 1;
  m_w = FloorIndex(maxX * inv) + 2 - m_ox;
  m_h = FloorIndex(maxY * inv) + 2 - m_oy;
  m_u.Reset(m_w + 1, m_h, 0.0f, 0.5f);
  m_v.Reset(m_w, m_h + 1, 0.5f, 0.0f);
  const size_t cells = static_cast<size_t>(m_w) * static_cast<size_t>(m_h);
  m_count.assign(cells, 0.0f);
  m_water.assign(cells, 0);
  m_tag.assign(cells, -1);
  for (auto* v : {&m_diag, &m_right, &m_up, &m_precon, &m_p, &m_r, &m_z, &m_s, &m_q}) v->assign(cells, 0.0);
  return true;
}

void PressureGrid::SplatOn(Lattice& l, float fx, float fy, float value) {
  // The caller has checked that the particle lies in an inner cell, so all four faces are on the lattice.
  const float gx = fx - l.OffX, gy = fy - l.OffY;
  const int i0 = FloorIndex(gx), j0 = FloorIndex(gy);
  const float wx = gx - static_cast<float>(i0), wy = gy - static_cast<float>(j0);
  const size_t at = static_cast<size_t>(j0) * static_cast<size_t>(l.W) + static_cast<size_t>(i0);
  float* sum = l.Sum.data() + at;
  float* weight = l.Weight.data() + at;
  const float w00 = (1.0f - wx) * (1.0f - wy), w10 = wx * (1.0f - wy), w01 = (1.0f - wx) * wy, w11 = wx * wy;
  sum[0] += w00 * value; weight[0] += w00;
  sum[1] += w10 * value; weight[1] += w10;
  sum[l.W] += w01 * value; weight[l.W] += w01;
  sum[l.W + 1] += w11 * value; weight[l.W + 1] += w11;
}

void PressureGrid::Splat(float x, float y, float vx, float vy, int tag) {
  if (m_w == 0) return;
  const float fx = x * m_inv - static_cast<float>(m_ox), fy = y * m_inv - static_cast<float>(m_oy);
  const int ci = FloorIndex(fx), cj = FloorIndex(fy);
  if (ci < 1 || cj < 1 || ci >= m_w - 1 || cj >= m_h - 1) return;  // outside the box the grid was laid over
  SplatOn(m_u, fx, fy, vx);
  SplatOn(m_v, fx, fy, vy);
  // The count on the cell centres, bilinear like the velocities, so crowding is measured smoothly.
  const float gx = fx - 0.5f, gy = fy - 0.5f;
  const int i0 = FloorIndex(gx), j0 = FloorIndex(gy);
  const float wx = gx - static_cast<float>(i0), wy = gy - static_cast<float>(j0);
  float* count = m_count.data() + static_cast<size_t>(j0) * m_w + i0;
  count[0] += (1.0f - wx) * (1.0f - wy);
  count[1] += wx * (1.0f - wy);
  count[m_w] += (1.0f - wx) * wy;
  count[m_w + 1] += wx * wy;
  const size_t c = static_cast<size_t>(cj) * m_w + ci;
  if (!m_water[c]) { m_water[c] = 1; m_tag[c] = tag; }
}

void PressureGrid::Average() {
  for (Lattice* l : {&m_u, &m_v})
    for (size_t f = 0; f < l->Sum.size(); ++f) l->Old[f] = l->Weight[f] > 1e-6f ? l->Sum[f] / l->Weight[f] : 0.0f;
}

void PressureGrid::KeepWater(float minCount) {
  for (size_t c = 0; c < m_water.size(); ++c)
    if (m_water[c] && m_count[c] < minCount) m_water[c] = 0;
}

void PressureGrid::SetSolidVertical(int i, int j, float velocity) {
  if (i < 0 || j < 0 || i >= m_u.W || j >= m_u.H) return;
  const size_t f = static_cast<size_t>(j) * m_u.W + i;
  m_u.Solid[f] = 1;
  m_u.New[f] = velocity;  // the divergence counts the solid's motion across the face
}

void PressureGrid::SetSolidHorizontal(int i, int j, float velocity) {
  if (i < 0 || j < 0 || i >= m_v.W || j >= m_v.H) return;
  const size_t f = static_cast<size_t>(j) * m_v.W + i;
  m_v.Solid[f] = 1;
  m_v.New[f] = velocity;
}

void PressureGrid::ApplyA(const std::vector<double>& in, std::vector<double>& out) const {
  const int w = m_w;
  for (int j = 1; j < m_h - 1; ++j)
    for (int i = 1; i < w - 1; ++i) {
      const size_t c = static_cast<size_t>(j) * w + i;
      if (!m_water[c]) { out[c] = 0.0; continue; }
      out[c] = m_diag[c] * in[c] + m_right[c] * in[c + 1] + m_right[c - 1] * in[c - 1] + m_up[c] * in[c + w] +
               m_up[c - w] * in[c - w];
    }
}

void PressureGrid::Precondition(const std::vector<double>& in, std::vector<double>& out) {
  const int w = m_w;
  std::vector<double>& q = m_q;  // scratch for the forward solve; the caller's q is free at this point
  for (int j = 1; j < m_h - 1; ++j)
    for (int i = 1; i < w - 1; ++i) {
      const size_t c = static_cast<size_t>(j) * w + i;
      if (!m_water[c]) { q[c] = 0.0; continue; }
      const double t = in[c] - m_right[c - 1] * m_precon[c - 1] * q[c - 1] - m_up[c - w] * m_precon[c - w] * q[c - w];
      q[c] = t * m_precon[c];
    }
  for (int j = m_h - 2; j >= 1; --j)
    for (int i = w - 2; i >= 1; --i) {
      const size_t c = static_cast<size_t>(j) * w + i;
      if (!m_water[c]) { out[c] = 0.0; continue; }
      const double t = q[c] - m_right[c] * m_precon[c] * out[c + 1] - m_up[c] * m_precon[c] * out[c + w];
      out[c] = t * m_precon[c];
    }
}

int PressureGrid::Solve(float restCount, float source, float h, int maxIterations) {
  if (m_w == 0) return 0;
  const int w = m_w;
  auto water = [&](int i, int j) { return i >= 0 && j >= 0 && i < w && j < m_h && m_water[static_cast<size_t>(j) * w + i]; };
  auto uAt = [&](int i, int j) -> size_t { return static_cast<size_t>(j) * m_u.W + i; };
  auto vAt = [&](int i, int j) -> size_t { return static_cast<size_t>(j) * m_v.W + i; };
  // The system: for each water cell, the pressure differences over its open faces undo its divergence.
  double largest = 0.0;
  const double grow = restCount > 0.0f && h > 0.0f ? static_cast<double>(source) / h : 0.0;
  for (int j = 1; j < m_h - 1; ++j)
    for (int i = 1; i < w - 1; ++i) {
      const size_t c = static_cast<size_t>(j) * w + i;
      m_right[c] = m_up[c] = 0.0;
      if (!m_water[c]) { m_diag[c] = 0.0; m_r[c] = 0.0; continue; }
      const size_t l = uAt(i, j), r = uAt(i + 1, j), b = vAt(i, j), t = vAt(i, j + 1);
      auto uFace = [&](size_t f) { return static_cast<double>(m_u.Solid[f] ? m_u.New[f] : m_u.Old[f]); };
      auto vFace = [&](size_t f) { return static_cast<double>(m_v.Solid[f] ? m_v.New[f] : m_v.Old[f]); };
      const double div = uFace(r) - uFace(l) + vFace(t) - vFace(b);
      double diag = kPressureAnchor;
      diag += m_u.Solid[l] ? 0.0 : 1.0;
      diag += m_u.Solid[r] ? 0.0 : 1.0;
      diag += m_v.Solid[b] ? 0.0 : 1.0;
      diag += m_v.Solid[t] ? 0.0 : 1.0;
      m_diag[c] = diag;
      if (!m_u.Solid[r] && water(i + 1, j)) m_right[c] = -1.0;
      if (!m_v.Solid[t] && water(i, j + 1)) m_up[c] = -1.0;
      // Crowded water is let expand a little: room for `source` of its excess count per substep. Thinned
      // water is not drawn back in: a cell that a sloping surface crosses is part empty with water all
      // round it, so that would hold the surface together like a cohesion.
      const double excess = restCount > 0.0f ? std::max(0.0, static_cast<double>(m_count[c]) / restCount - 1.0) : 0.0;
      m_r[c] = grow * excess * m_cell - div;
      largest = std::max(largest, std::abs(m_r[c]));
    }
  // Start from the last pressure where it was water too, scaled to this substep, and solve for the rest.
  const double scale = m_lastStep > 0.0f ? static_cast<double>(h) / m_lastStep : 0.0;
  bool warm = false;
  if (m_lastW > 0 && scale > 0.0)
    for (int j = 1; j < m_h - 1; ++j) {
      const int lj = j + m_oy - m_lastOy;
      if (lj < 0 || lj >= m_lastH) continue;
      for (int i = 1; i < w - 1; ++i) {
        const int li = i + m_ox - m_lastOx;
        const size_t c = static_cast<size_t>(j) * w + i;
        if (li < 0 || li >= m_lastW || !m_water[c]) continue;
        m_p[c] = m_lastP[static_cast<size_t>(lj) * m_lastW + li] * scale;
        warm = warm || m_p[c] != 0.0;
      }
    }
  if (warm) {
    ApplyA(m_p, m_z);
    for (size_t c = 0; c < m_r.size(); ++c) m_r[c] -= m_z[c];
  }
  m_solved = true;
  m_lastStep = h;
  int iterations = 0;
  double start = 0.0;
  for (double v : m_r) start = std::max(start, std::abs(v));
  if (start > 1e-4 * largest) {
    // The preconditioner, row by row.
    for (int j = 1; j < m_h - 1; ++j)
      for (int i = 1; i < w - 1; ++i) {
        const size_t c = static_cast<size_t>(j) * w + i;
        if (!m_water[c]) { m_precon[c] = 0.0; continue; }
        const double pl = m_precon[c - 1], pb = m_precon[c - w];
        const double rl = m_right[c - 1], ub = m_up[c - w];
        double e = m_diag[c] - (rl * pl) * (rl * pl) - (ub * pb) * (ub * pb) -
                   kMicTau * (rl * m_up[c - 1] * pl * pl + ub * m_right[c - w] * pb * pb);
        if (e < kMicSigma * m_diag[c]) e = m_diag[c];
        m_precon[c] = 1.0 / std::sqrt(e);
      }
    const double tolerance = 1e-4 * largest;
    Precondition(m_r, m_z);
    m_s = m_z;
    double sigma = 0.0;
    for (size_t c = 0; c < m_r.size(); ++c) sigma += m_z[c] * m_r[c];
    for (iterations = 1; iterations <= maxIterations; ++iterations) {
      ApplyA(m_s, m_z);  // m_z holds A s until the next preconditioning
      double sq = 0.0;
      for (size_t c = 0; c < m_s.size(); ++c) sq += m_s[c] * m_z[c];
      if (!(sq > 0.0)) break;
      const double alpha = sigma / sq;
      double residual = 0.0;
      for (size_t c = 0; c < m_p.size(); ++c) {
        m_p[c] += alpha * m_s[c];
        m_r[c] -= alpha * m_z[c];
        residual = std::max(residual, std::abs(m_r[c]));
      }
      if (residual <= tolerance) break;
      Precondition(m_r, m_z);
      double next = 0.0;
      for (size_t c = 0; c < m_r.size(); ++c) next += m_z[c] * m_r[c];
      const double beta = next / sigma;
      sigma = next;
      for (size_t c = 0; c < m_s.size(); ++c) m_s[c] = m_z[c] + beta * m_s[c];
    }
  }
  // The faces: corrected next to water by the pressure difference across them; solid ones keep the solid's
  // velocity. What the particles take comes from the open faces next to water only: a particle by a wall
  // takes the change of the water beside it, not the wall's stop (which would pull water leaving the wall
  // back to it), and the collision pass keeps it out of the wall.
  auto pressure = [&](int i, int j) { return water(i, j) ? m_p[static_cast<size_t>(j) * w + i] : 0.0; };
  for (int j = 0; j < m_u.H; ++j)
    for (int i = 0; i < m_u.W; ++i) {
      const size_t f = uAt(i, j);
      const bool wet = water(i - 1, j) || water(i, j);
      m_u.Valid[f] = wet && !m_u.Solid[f] ? 1 : 0;
      if (m_u.Solid[f]) continue;  // keeps the solid's velocity
      m_u.New[f] = !wet ? m_u.Old[f] : static_cast<float>(m_u.Old[f] - (pressure(i, j) - pressure(i - 1, j)));
    }
  for (int j = 0; j < m_v.H; ++j)
    for (int i = 0; i < m_v.W; ++i) {
      const size_t f = vAt(i, j);
      const bool wet = water(i, j - 1) || water(i, j);
      m_v.Valid[f] = wet && !m_v.Solid[f] ? 1 : 0;
      if (m_v.Solid[f]) continue;
      m_v.New[f] = !wet ? m_v.Old[f] : static_cast<float>(m_v.Old[f] - (pressure(i, j) - pressure(i, j - 1)));
    }
  return iterations;
}

float PressureGrid::Sample(const Lattice& l, float fx, float fy, int field) const {
  // As in SplatOn, the caller has checked the point lies in an inner cell.
  const float gx = fx - l.OffX, gy = fy - l.OffY;
  const int i0 = FloorIndex(gx), j0 = FloorIndex(gy);
  const float wx = gx - static_cast<float>(i0), wy = gy - static_cast<float>(j0);
  const float w[4] = {(1.0f - wx) * (1.0f - wy), wx * (1.0f - wy), (1.0f - wx) * wy, wx * wy};
  const size_t base = static_cast<size_t>(j0) * static_cast<size_t>(l.W) + static_cast<size_t>(i0);
  const size_t at[4] = {base, base + 1, base + static_cast<size_t>(l.W), base + static_cast<size_t>(l.W) + 1};
  float sum = 0.0f, weight = 0.0f;
  for (int c = 0; c < 4; ++c) {
    if (!l.Valid[at[c]]) continue;
    const float value = field == 0 ? l.Old[at[c]] : field == 1 ? l.New[at[c]] : l.New[at[c]] - l.Old[at[c]];
    sum += w[c] * value;
    weight += w[c];
  }
  return weight > 1e-6f ? sum / weight : 0.0f;
}

bool PressureGrid::Inside(float x, float y, float& fx, float& fy) const {
  if (m_w == 0) return false;
  fx = x * m_inv - static_cast<float>(m_ox);
  fy = y * m_inv - static_cast<float>(m_oy);
  const int ci = FloorIndex(fx), cj = FloorIndex(fy);
  return ci >= 1 && cj >= 1 && ci < m_w - 1 && cj < m_h - 1;
}

void PressureGrid::Delta(float x, float y, float& dvx, float& dvy) const {
  dvx = dvy = 0.0f;
  float fx, fy;
  if (!Inside(x, y, fx, fy)) return;
  dvx = Sample(m_u, fx, fy, 2);
  dvy = Sample(m_v, fx, fy, 2);
}

void PressureGrid::Velocity(float x, float y, float& vx, float& vy) const {
  vx = vy = 0.0f;
  float fx, fy;
  if (!Inside(x, y, fx, fy)) return;
  vx = Sample(m_u, fx, fy, 1);
  vy = Sample(m_v, fx, fy, 1);
}

float PressureGrid::MaxDivergence() const {
  float most = 0.0f;
  for (int j = 1; j < m_h - 1; ++j)
    for (int i = 1; i < m_w - 1; ++i) {
      if (!m_water[static_cast<size_t>(j) * m_w + i]) continue;
      const float div = m_u.New[static_cast<size_t>(j) * m_u.W + i + 1] - m_u.New[static_cast<size_t>(j) * m_u.W + i] +
                        m_v.New[static_cast<size_t>(j + 1) * m_v.W + i] - m_v.New[static_cast<size_t>(j) * m_v.W + i];
      most = std::max(most, std::abs(div));
    }
  return most;
}
