/*
 * Simulates a square block of water collapsing along a floor: particles carry the water, and a
 * staggered grid keeps it incompressible. Each step gathers particle velocities on the cell faces,
 * adds gravity, solves for pressure, continues the velocity past the surface, hands it back to the
 * particles and moves them. The open shares of the faces describe both the tank walls and the
 * rising gate. The stages work on shared member arrays, so the order in Step matters. Run records
 * a sample at the start and after each step, and FrontAt interpolates the front between them.
 */
#include "bench/DamBreakReference.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace dam_reference {
namespace {

// Has no mass of its own: each particle counts the same. FromGrid overwrites u, v and the
// gradients in each step and the next ToGrid spreads them again; only x and y are advanced from
// their old values.
struct FlowParticle {
  double x, y;    // position
  double u, v;    // velocity
  double cu[2];   // affine velocity: the gradient of u carried by the particle (APIC)
  double cv[2];   // and of v
};

// Bilinear weights of a point on a staggered component grid, clamped at its edges (the value beyond the
// last row is that of the last row, so a free-slip wall keeps its tangential velocity).
struct Stencil {
  // The lower left of the four faces used. In w, gx and gy the first index steps in x and the
  // second in y.
  int i0, j0;
  double w[2][2];
  double gx[2][2], gy[2][2];  // gradients of the weights
};

class DamBreakGrid {
 public:
  // The water starts as a block of cells by cells in the lower left corner. The tank is eight
  // blocks long and a quarter taller than the block, rounded up to whole cells: 10 cells give a
  // grid of 80 by 13. The gate is the column of faces at i = cells, which is x = a.
  explicit DamBreakGrid(const Options& o)
      : o_(o),
        dx_(o.a / o.cells),
        nx_(8 * o.cells),
        ny_(o.cells + (o.cells + 3) / 4),
        gateI_(o.cells) {
    u_.assign(static_cast<size_t>((nx_ + 1) * ny_), 0.0);
    v_.assign(static_cast<size_t>(nx_ * (ny_ + 1)), 0.0);
    wu_.assign(u_.size(), 1.0);
    wv_.assign(v_.size(), 1.0);
    uMass_.assign(u_.size(), 0.0);
    vMass_.assign(v_.size(), 0.0);
    uValid_.assign(u_.size(), 0);
    vValid_.assign(v_.size(), 0);
    const size_t cells = static_cast<size_t>(nx_ * ny_);
    marker_.assign(cells, 0);
    phi_.assign(cells, 0.0);
    q_.assign(cells, 0.0);
    // The outer walls are closed once, here. Gate rewrites only the column at gateI_, so they stay
    // closed for the whole run.
    for (int j = 0; j < ny_; ++j) wu_[U(0, j)] = wu_[U(nx_, j)] = 0.0;
    for (int i = 0; i < nx_; ++i) wv_[V(i, 0)] = wv_[V(i, ny_)] = 0.0;
    Seed();
  }

  // Steps in t, but options and samples use the scaled time T = t * sqrt(2 g / a). With g = 9.8
  // and a = 0.1 the factor is 14, so T = 7 is reached at t = 0.5.
  Result Run() {
    Result result;
    result.particles = static_cast<int>(parts_.size());
    const double toT = std::sqrt(2.0 * o_.gravity / o_.a);
    const double end = o_.endT / toT;
    std::vector<double> stops;
    for (double T : o_.sampleT)
      if (T > 0 && T < o_.endT) stops.push_back(T / toT);
    std::sort(stops.begin(), stops.end());
    // The starting energy and area are the baselines Read compares with, so they are taken before
    // any particle moves. LevelSetArea needs the phi_ that MarkAndLevelSet has just filled.
    released_ = Potential();
    Gate(0.0);
    MarkAndLevelSet();
    volume0_ = LevelSetArea();
    result.samples.push_back(Read(0.0));
    double t = 0;
    size_t next = 0;
    while (t < end - 1e-12) {
      double umax = 0;
      for (const FlowParticle& p : parts_) umax = std::max(umax, std::hypot(p.u, p.v));
      // At its current speed the fastest particle crosses less than cfl cells in a step. The
      // square root term allows for speed gained during the step and keeps dt finite at the start,
      // when everything is at rest.
      double dt = o_.cfl * dx_ / (umax + std::sqrt(5.0 * dx_ * o_.gravity));
      while (next < stops.size() && stops[next] <= t + 1e-12) ++next;
      const double stop = next < stops.size() ? stops[next] : end;
      // A step that would pass the next stop, or end less than 1e-9 short of it, is fitted to land
      // on it. That gives a sample at the requested time and leaves no sliver of a step behind.
      if (t + dt > stop - 1e-9) dt = stop - t;
      Step(t, dt, result);
      t += dt;
      ++result.steps;
      result.samples.push_back(Read(t * toT));
    }
    return result;
  }

 private:
  // U(i, j) is the face at x = i dx, halfway up row j; V(i, j) is the face at y = j dx, halfway
  // along column i. Cell (i, j) therefore lies between U(i, j) and U(i + 1, j), and between V(i,
  // j) and V(i, j + 1).
  size_t U(int i, int j) const { return static_cast<size_t>(j * (nx_ + 1) + i); }
  size_t V(int i, int j) const { return static_cast<size_t>(j * nx_ + i); }
  size_t C(int i, int j) const { return static_cast<size_t>(j * nx_ + i); }

  double SqrtGa() const { return std::sqrt(o_.gravity * o_.a); }

  // Four particles a cell, one in each quarter, shifted at random within it.
  void Seed() {
    // The fixed starting state gives the same particles for the same options. The jitter lies
    // within 0.25 either way and is scaled by half a cell, so a particle moves at most an eighth
    // of a cell from the middle of its quarter and cannot leave it.
    uint32_t state = 12345u;
    auto jitter = [&state]() {
      state = state * 1664525u + 1013904223u;
      return (static_cast<double>(state >> 8) / 16777216.0 - 0.5) * 0.5;
    };
    const double h = 0.5 * dx_;
    for (int j = 0; j < o_.cells; ++j)
      for (int i = 0; i < o_.cells; ++i)
        for (int s = 0; s < 4; ++s) {
          FlowParticle p{};
          p.x = (i + 0.5 * (s % 2) + 0.25) * dx_ + jitter() * h;
          p.y = (j + 0.5 * (s / 2) + 0.25) * dx_ + jitter() * h;
          parts_.push_back(p);
        }
  }

  // The gate's bottom edge at time t, and the open share of each face at x = a.
  double GateBottom(double t) const {
    // Without a gate speed the edge is far above the tank, so the whole column is open from the
    // start and Advect stops nothing there. Otherwise the speed is a multiple of sqrt(g a).
    if (o_.gateSpeed <= 0) return 1e30;
    return o_.gateSpeed * SqrtGa() * t;
  }
  void Gate(double t) {
    const double bottom = GateBottom(t);
    // With the edge at 2.3 cells, rows 0 and 1 are fully open, row 2 has a share of 0.3 and the
    // rows above are shut.
    for (int j = 0; j < ny_; ++j) wu_[U(gateI_, j)] = std::clamp(bottom / dx_ - j, 0.0, 1.0);
  }

  // ox and oy are the grid's offset from the corner in cells, and ni by nj is its size. The base
  // index stops at ni - 2 and nj - 2, so all four faces exist even for a point on or beyond the
  // edge.
  Stencil Weights(double x, double y, double ox, double oy, int ni, int nj) const {
    Stencil s{};
    const double fx = x / dx_ - ox, fy = y / dx_ - oy;
    s.i0 = std::clamp(static_cast<int>(std::floor(fx)), 0, ni - 2);
    s.j0 = std::clamp(static_cast<int>(std::floor(fy)), 0, nj - 2);
    const double tx = fx - s.i0, ty = fy - s.j0;
    const double cx = std::clamp(tx, 0.0, 1.0), cy = std::clamp(ty, 0.0, 1.0);
    // Where the position was clamped the value is constant, so its gradient must be zero. A u
    // sample at y = 0.2 dx has fy = -0.3: it takes row 0 with weight 1 and no slope in y.
    const double dxs = (tx == cx) ? 1.0 / dx_ : 0.0, dys = (ty == cy) ? 1.0 / dx_ : 0.0;
    const double wx[2] = {1 - cx, cx}, wy[2] = {1 - cy, cy};
    const double gxw[2] = {-dxs, dxs}, gyw[2] = {-dys, dys};
    for (int b = 0; b < 2; ++b)
      for (int c = 0; c < 2; ++c) {
        s.w[b][c] = wx[b] * wy[c];
        s.gx[b][c] = gxw[b] * wy[c];
        s.gy[b][c] = wx[b] * gyw[c];
      }
    return s;
  }
  Stencil UWeights(double x, double y) const { return Weights(x, y, 0.0, 0.5, nx_ + 1, ny_); }
  Stencil VWeights(double x, double y) const { return Weights(x, y, 0.5, 0.0, nx_, ny_ + 1); }

  double SampleU(double x, double y) const {
    const Stencil s = UWeights(x, y);
    double r = 0;
    for (int b = 0; b < 2; ++b)
      for (int c = 0; c < 2; ++c) r += s.w[b][c] * u_[U(s.i0 + b, s.j0 + c)];
    return r;
  }
  double SampleV(double x, double y) const {
    const Stencil s = VWeights(x, y);
    double r = 0;
    for (int b = 0; b < 2; ++b)
      for (int c = 0; c < 2; ++c) r += s.w[b][c] * v_[V(s.i0 + b, s.j0 + c)];
    return r;
  }

  void Step(double t, double dt, Result& result) {
    // The opening at the end of the step is used, the same height Advect tests particles against.
    Gate(t + dt);
    ToGrid();
    for (size_t k = 0; k < v_.size(); ++k)
      if (vValid_[k]) v_[k] -= o_.gravity * dt;
    for (size_t k = 0; k < u_.size(); ++k)
      if (wu_[k] <= 0) u_[k] = 0;
    for (size_t k = 0; k < v_.size(); ++k)
      if (wv_[k] <= 0) v_[k] = 0;
    // The particles have not moved since ToGrid, so the water cells and the surface match the
    // velocities just gathered.
    MarkAndLevelSet();
    Project(result);
    Extrapolate(u_, uValid_, wu_, nx_ + 1, ny_);
    Extrapolate(v_, vValid_, wv_, nx_, ny_ + 1);
    FromGrid();
    Advect(t + dt, dt);
  }

  // Each particle offers a face its velocity, extended along its gradients to the face's position,
  // and the face takes the weighted mean. Offers of 1 and 4 with weights 0.5 and 0.25 give 1.5 /
  // 0.75 = 2.
  void ToGrid() {
    std::fill(u_.begin(), u_.end(), 0.0);
    std::fill(v_.begin(), v_.end(), 0.0);
    std::fill(uMass_.begin(), uMass_.end(), 0.0);
    std::fill(vMass_.begin(), vMass_.end(), 0.0);
    for (const FlowParticle& p : parts_) {
      const Stencil su = UWeights(p.x, p.y);
      for (int b = 0; b < 2; ++b)
        for (int c = 0; c < 2; ++c) {
          const int i = su.i0 + b, j = su.j0 + c;
          const double fx = i * dx_ - p.x, fy = (j + 0.5) * dx_ - p.y;
          u_[U(i, j)] += su.w[b][c] * (p.u + p.cu[0] * fx + p.cu[1] * fy);
          uMass_[U(i, j)] += su.w[b][c];
        }
      const Stencil sv = VWeights(p.x, p.y);
      for (int b = 0; b < 2; ++b)
        for (int c = 0; c < 2; ++c) {
          const int i = sv.i0 + b, j = sv.j0 + c;
          const double fx = (i + 0.5) * dx_ - p.x, fy = j * dx_ - p.y;
          v_[V(i, j)] += sv.w[b][c] * (p.v + p.cv[0] * fx + p.cv[1] * fy);
          vMass_[V(i, j)] += sv.w[b][c];
        }
    }
    for (size_t k = 0; k < u_.size(); ++k) {
      uValid_[k] = uMass_[k] > 1e-12;
      u_[k] = uValid_[k] ? u_[k] / uMass_[k] : 0.0;
    }
    for (size_t k = 0; k < v_.size(); ++k) {
      vValid_[k] = vMass_[k] > 1e-12;
      v_[k] = vValid_[k] ? v_[k] / vMass_[k] : 0.0;
    }
  }

  // Cells holding a particle are water. The level set is the distance to the particles' kernel-weighted
  // centre less a radius, which puts the zero of a flat water surface at the surface itself (for this
  // kernel the weighted mean depth below a surface point is 0.2587 of the kernel's reach).
  void MarkAndLevelSet() {
    std::fill(marker_.begin(), marker_.end(), 0);
    const size_t cells = marker_.size();
    std::vector<double> sw(cells, 0.0), sx(cells, 0.0), sy(cells, 0.0);
    // Searching two cells each way is enough: a cell centre three columns or rows away is at least
    // 2.5 cells from the particle, beyond the reach of 2.
    const double reach = 2.0 * dx_, reach2 = reach * reach;
    for (const FlowParticle& p : parts_) {
      const int ci = std::clamp(static_cast<int>(p.x / dx_), 0, nx_ - 1);
      const int cj = std::clamp(static_cast<int>(p.y / dx_), 0, ny_ - 1);
      marker_[C(ci, cj)] = 1;
      for (int j = std::max(0, cj - 2); j <= std::min(ny_ - 1, cj + 2); ++j)
        for (int i = std::max(0, ci - 2); i <= std::min(nx_ - 1, ci + 2); ++i) {
          const double ddx = (i + 0.5) * dx_ - p.x, ddy = (j + 0.5) * dx_ - p.y;
          const double d2 = ddx * ddx + ddy * ddy;
          if (d2 >= reach2) continue;
          const double s = 1.0 - d2 / reach2;
          const double k = s * s * s;
          sw[C(i, j)] += k;
          sx[C(i, j)] += k * p.x;
          sy[C(i, j)] += k * p.y;
        }
    }
    // This is about 0.517 of a cell. Deep in evenly filled water the weighted centre falls near
    // the cell's own, so phi_ levels off around -0.517 dx instead of growing with depth.
    const double radius = 0.2587 * reach;
    for (int j = 0; j < ny_; ++j)
      for (int i = 0; i < nx_; ++i) {
        const size_t c = C(i, j);
        // With no particle in reach there is no centre to measure from; the cell gets a positive
        // distance and counts as air.
        if (sw[c] <= 0) {
          phi_[c] = reach;
          continue;
        }
        const double mx = sx[c] / sw[c], my = sy[c] / sw[c];
        phi_[c] = std::hypot((i + 0.5) * dx_ - mx, (j + 0.5) * dx_ - my) - radius;
      }
  }

  // Each cell counts by a share that falls from 1 to 0 as phi_ goes from -0.5 dx to 0.5 dx; at 0.2
  // dx it is 0.3.
  double LevelSetArea() const {
    double area = 0;
    for (double p : phi_) area += std::clamp(0.5 - p / dx_, 0.0, 1.0);
    return area * dx_ * dx_;
  }

  // Where the surface crosses between a water cell and an air cell, as a share of the spacing.
  double Theta(size_t water, size_t air) const {
    // Values of -0.3 dx in the water and 0.1 dx in the air put the crossing at 0.75. A cell marked
    // as water can still have phi_ at or above zero, which gives the lower bound. That bound of
    // 0.02 limits the factor 1 / Theta to 50 and keeps the system solvable.
    const double pw = phi_[water], pa = phi_[air];
    double th;
    if (pw < 0 && pa > 0) th = pw / (pw - pa);
    else if (pw >= 0) th = 0.0;
    else th = 1.0;
    return std::clamp(th, 0.02, 1.0);
  }

  // The projection. With q the pressure scaled by dt / (rho dx), the update of an open face is
  // u -= q_high - q_low, and each water cell's flux balance gives a symmetric positive definite system
  // A q = -(net outflow). A face's weight is its open share (the gate's faces), its solid part at rest.
  void Project(Result& result) {
    // Filled row by row, the order Solve's forward and backward sweeps depend on.
    fluid_.clear();
    for (int j = 0; j < ny_; ++j)
      for (int i = 0; i < nx_; ++i)
        if (marker_[C(i, j)]) fluid_.push_back(C(i, j));
    const size_t cells = marker_.size();
    diag_.assign(cells, 0.0);
    px_.assign(cells, 0.0);
    py_.assign(cells, 0.0);
    rhs_.assign(cells, 0.0);
    for (size_t c : fluid_) {
      const int i = static_cast<int>(c % static_cast<size_t>(nx_)), j = static_cast<int>(c / static_cast<size_t>(nx_));
      double d = 0;
      struct Side { double w; int ni, nj; bool high; };
      const Side sides[4] = {{wu_[U(i, j)], i - 1, j, false},
                             {wu_[U(i + 1, j)], i + 1, j, true},
                             {wv_[V(i, j)], i, j - 1, false},
                             {wv_[V(i, j + 1)], i, j + 1, true}};
      for (int k = 0; k < 4; ++k) {
        const Side& s = sides[k];
        // This test must come before the neighbour is looked up: beyond an outer wall there is no
        // cell, and the wall's zero share is what keeps the index in range.
        if (s.w <= 0) continue;
        const size_t n = C(s.ni, s.nj);
        if (marker_[n]) {
          // A water neighbour adds its share to the diagonal and a link of the opposite sign; air
          // adds only to the diagonal, as the pressure is zero at the surface. Four open water
          // neighbours give 4, and replacing one by air with the surface halfway gives 3 + 1 / 0.5
          // = 5. Each link is stored once, in the left or lower cell of the pair.
          d += s.w;
          if (s.high) (k == 1 ? px_[c] : py_[c]) = -s.w;
        } else {
          d += s.w / Theta(c, n);
        }
      }
      diag_[c] = d;
      rhs_[c] = -(wu_[U(i + 1, j)] * u_[U(i + 1, j)] - wu_[U(i, j)] * u_[U(i, j)] + wv_[V(i, j + 1)] * v_[V(i, j + 1)] -
                  wv_[V(i, j)] * v_[V(i, j)]);
    }
    Solve(result);
    // Until here the flags meant that particles had reached a face. From now on they mean that the
    // projection has set it, which is what Extrapolate starts from.
    std::fill(uValid_.begin(), uValid_.end(), 0);
    std::fill(vValid_.begin(), vValid_.end(), 0);
    // Pressure difference over a face, high side less low side; false if both cells are air. At
    // the surface it must divide by the same Theta as the matrix did, or the corrected flows would
    // not balance. phi_ therefore must not change between the two.
    auto pressureAcross = [&](size_t lo, size_t hi, double& dq) {
      const bool wl = marker_[lo] != 0, wh = marker_[hi] != 0;
      if (!wl && !wh) return false;
      if (wl && wh) dq = q_[hi] - q_[lo];
      else if (wl) dq = -q_[lo] / Theta(lo, hi);
      else dq = q_[hi] / Theta(hi, lo);
      return true;
    };
    for (int j = 0; j < ny_; ++j)
      for (int i = 1; i < nx_; ++i) {
        const size_t f = U(i, j);
        double dq = 0;
        if (wu_[f] > 0 && pressureAcross(C(i - 1, j), C(i, j), dq)) {
          u_[f] -= dq;
          uValid_[f] = 1;
        }
      }
    for (int j = 1; j < ny_; ++j)
      for (int i = 0; i < nx_; ++i) {
        const size_t f = V(i, j);
        double dq = 0;
        if (wv_[f] > 0 && pressureAcross(C(i, j - 1), C(i, j), dq)) {
          v_[f] -= dq;
          vValid_[f] = 1;
        }
      }
  }

  // Conjugate gradients with the modified incomplete Cholesky preconditioner, MIC(0), over the water
  // cells in row order (each cell's left and lower neighbours come before it).
  void Solve(Result& result) {
    const size_t cells = marker_.size();
    const size_t w = static_cast<size_t>(nx_);
    precon_.assign(cells, 0.0);
    constexpr double tau = 0.97, sigma = 0.25;
    for (size_t c : fluid_) {
      // Each pivot is the diagonal less what the left and lower neighbours have already
      // eliminated. The tau term also takes off most of the fill-in that the factor drops.
      double e = diag_[c];
      // For the first cell of a row, c - 1 is the last cell of the row below. That is harmless,
      // since the closed right wall leaves its px_ at zero; the same holds wherever c + 1 or c - 1
      // is used below.
      if (c >= 1 && marker_[c - 1]) {
        const double a = px_[c - 1] * precon_[c - 1];
        e -= a * a + tau * px_[c - 1] * py_[c - 1] * precon_[c - 1] * precon_[c - 1];
      }
      if (c >= w && marker_[c - w]) {
        const double a = py_[c - w] * precon_[c - w];
        e -= a * a + tau * py_[c - w] * px_[c - w] * precon_[c - w] * precon_[c - w];
      }
      // A pivot that has become too small, or negative, falls back to the plain diagonal, so the
      // square root stays valid.
      if (e < sigma * diag_[c]) e = diag_[c];
      precon_[c] = 1.0 / std::sqrt(e);
    }
    // Starting from zero pressure makes the first residual equal to the right-hand side.
    std::fill(q_.begin(), q_.end(), 0.0);
    r_ = rhs_;
    z_.assign(cells, 0.0);
    s_.assign(cells, 0.0);
    auto applyPrecon = [&]() {
      std::vector<double>& t = tmp_;
      t.assign(cells, 0.0);
      for (size_t c : fluid_) {
        double x = r_[c];
        if (c >= 1 && marker_[c - 1]) x -= px_[c - 1] * precon_[c - 1] * t[c - 1];
        if (c >= w && marker_[c - w]) x -= py_[c - w] * precon_[c - w] * t[c - w];
        t[c] = x * precon_[c];
      }
      // The backward sweep reads z_ only at the right and upper neighbours, which the reverse
      // order has already rewritten. This matters because z_ still holds A s from the iteration
      // before.
      for (auto it = fluid_.rbegin(); it != fluid_.rend(); ++it) {
        const size_t c = *it;
        double x = t[c];
        if (c + 1 < cells && marker_[c + 1]) x -= px_[c] * precon_[c] * z_[c + 1];
        if (c + w < cells && marker_[c + w]) x -= py_[c] * precon_[c] * z_[c + w];
        z_[c] = x * precon_[c];
      }
    };
    auto maxAbs = [&](const std::vector<double>& x) {
      double m = 0;
      for (size_t c : fluid_) m = std::max(m, std::abs(x[c]));
      return m;
    };
    auto dot = [&](const std::vector<double>& x, const std::vector<double>& y) {
      double d = 0;
      for (size_t c : fluid_) d += x[c] * y[c];
      return d;
    };
    const double tol = 1e-9 * SqrtGa();
    int it = 0;
    // A residual already within the tolerance leaves the pressure at zero with no iterations, and
    // also avoids dividing zero by zero in alpha.
    if (maxAbs(r_) > tol) {
      applyPrecon();
      s_ = z_;
      double sigmaNew = dot(z_, r_);
      for (it = 1; it <= 2000; ++it) {
        // z = A s
        for (size_t c : fluid_) {
          double x = diag_[c] * s_[c];
          if (c + 1 < cells && marker_[c + 1]) x += px_[c] * s_[c + 1];
          if (c >= 1 && marker_[c - 1]) x += px_[c - 1] * s_[c - 1];
          if (c + w < cells && marker_[c + w]) x += py_[c] * s_[c + w];
          if (c >= w && marker_[c - w]) x += py_[c - w] * s_[c - w];
          z_[c] = x;
        }
        const double alpha = sigmaNew / dot(z_, s_);
        for (size_t c : fluid_) {
          q_[c] += alpha * s_[c];
          r_[c] -= alpha * z_[c];
        }
        if (maxAbs(r_) <= tol) break;
        applyPrecon();
        const double sigmaOld = sigmaNew;
        sigmaNew = dot(z_, r_);
        const double beta = sigmaNew / sigmaOld;
        for (size_t c : fluid_) s_[c] = z_[c] + beta * s_[c];
      }
    }
    // Running out of iterations raises no error: the last pressure is used, and worstResidual
    // shows how far it was from balance.
    result.solverIterations += it;
    result.worstIterations = std::max(result.worstIterations, it);
    result.worstResidual = std::max(result.worstResidual, maxAbs(r_) / SqrtGa());
  }

  // Faces the projection did not reach take the mean of their known neighbours, a layer at a time, so
  // particles by the surface read a velocity continued from the water.
  static void Extrapolate(std::vector<double>& f, std::vector<char>& valid, const std::vector<double>& open, int ni,
                          int nj) {
    // New values are flagged in a copy, so a layer reads only faces known before it began and the
    // result does not depend on the scan direction. Closed faces are never filled or read as
    // known.
    std::vector<char> next = valid;
    for (int layer = 0; layer < 4; ++layer) {
      for (int j = 0; j < nj; ++j)
        for (int i = 0; i < ni; ++i) {
          const size_t k = static_cast<size_t>(j * ni + i);
          if (valid[k] || open[k] <= 0) continue;
          double sum = 0;
          int n = 0;
          const int di[4] = {-1, 1, 0, 0}, dj[4] = {0, 0, -1, 1};
          for (int d = 0; d < 4; ++d) {
            const int a = i + di[d], b = j + dj[d];
            if (a < 0 || b < 0 || a >= ni || b >= nj) continue;
            const size_t m = static_cast<size_t>(b * ni + a);
            if (valid[m]) {
              sum += f[m];
              ++n;
            }
          }
          if (n) {
            f[k] = sum / n;
            next[k] = 1;
          }
        }
      valid = next;
    }
    // Walls and shut gate faces end at zero, so particles sampling beside them see no flow
    // through.
    for (size_t k = 0; k < f.size(); ++k)
      if (open[k] <= 0) f[k] = 0;
  }

  // Velocity is taken wholly from the grid; the gradients keep the local rotation and shear that
  // plain averaging would lose. The particles must still be where ToGrid read them, so this runs
  // before Advect.
  void FromGrid() {
    for (FlowParticle& p : parts_) {
      const Stencil su = UWeights(p.x, p.y);
      p.u = 0;
      p.cu[0] = p.cu[1] = 0;
      for (int b = 0; b < 2; ++b)
        for (int c = 0; c < 2; ++c) {
          const double g = u_[U(su.i0 + b, su.j0 + c)];
          p.u += su.w[b][c] * g;
          p.cu[0] += su.gx[b][c] * g;
          p.cu[1] += su.gy[b][c] * g;
        }
      const Stencil sv = VWeights(p.x, p.y);
      p.v = 0;
      p.cv[0] = p.cv[1] = 0;
      for (int b = 0; b < 2; ++b)
        for (int c = 0; c < 2; ++c) {
          const double g = v_[V(sv.i0 + b, sv.j0 + c)];
          p.v += sv.w[b][c] * g;
          p.cv[0] += sv.gx[b][c] * g;
          p.cv[1] += sv.gy[b][c] * g;
        }
    }
  }

  // Midpoint steps through the grid's velocity; the walls and the gate's plate hold the particles.
  void Advect(double tEnd, double dt) {
    const double lo = 1e-6 * dx_, hiX = nx_ * dx_ - lo, hiY = ny_ * dx_ - lo;
    const double gateX = o_.a, bottom = GateBottom(tEnd);
    for (FlowParticle& p : parts_) {
      // The velocity at the half-step point moves the particle over the whole step. That point may
      // lie outside the tank, where Weights clamps it to the edge.
      const double mx = p.x + 0.5 * dt * SampleU(p.x, p.y), my = p.y + 0.5 * dt * SampleV(p.x, p.y);
      double x = p.x + dt * SampleU(mx, my), y = p.y + dt * SampleV(mx, my);
      x = std::clamp(x, lo, hiX);
      y = std::clamp(y, lo, hiY);
      // A particle that changed sides at or above the gate's edge is put back just inside the side
      // it came from; below the edge it passes. The small offset keeps it off the plate, so the
      // next step's side test is clear.
      if ((p.x < gateX) != (x < gateX) && y >= bottom) x = p.x < gateX ? gateX - lo : gateX + lo;
      p.x = x;
      p.y = y;
    }
  }

  // Uses unit mass per particle, as the kinetic sum in Read does, so the mass cancels in their
  // ratio.
  double Potential() const {
    double pe = 0;
    for (const FlowParticle& p : parts_) pe += o_.gravity * p.y;
    return pe;
  }

  // Measures the particles as they stand. It overwrites marker_ and phi_, which is harmless
  // because Step rebuilds both before using them.
  Sample Read(double T) {
    Sample s;
    s.T = T;
    // Columns a cell wide along the floor; the front is the end of the run of wet columns from the wall.
    std::vector<double> reach(static_cast<size_t>(nx_), -1.0);
    double furthest = 0;
    for (const FlowParticle& p : parts_) {
      // Only water in the lower half of the column's original height counts, so a high splash does
      // not move the front.
      if (p.y >= 0.5 * o_.a) continue;
      const int c = std::clamp(static_cast<int>(p.x / dx_), 0, nx_ - 1);
      reach[static_cast<size_t>(c)] = std::max(reach[static_cast<size_t>(c)], p.x);
      furthest = std::max(furthest, p.x);
    }
    // The walk stops at the first dry column. If columns 0 to 14 are wet, 15 is dry and 16 is wet,
    // the front comes from column 14 while furthest comes from column 16.
    int c = 0;
    while (c + 1 < nx_ && reach[static_cast<size_t>(c + 1)] >= 0) ++c;
    // A particle stands for a quarter of a cell: the water reaches half its spacing beyond it.
    s.front = (std::max(reach[static_cast<size_t>(c)], 0.0) + 0.25 * dx_) / o_.a;
    s.furthest = (furthest + 0.25 * dx_) / o_.a;
    if (T > 0) {
      // The particles have moved since Step built the surface. At T = 0 Run has already built it
      // for these positions.
      MarkAndLevelSet();
      s.volume = LevelSetArea() / volume0_;
    }
    // Particles a cell inside the water, where the cell and its eight neighbours hold water: water that
    // loses volume packs its particles closer than the four a cell it started with.
    std::vector<int> count(marker_.size(), 0);
    for (const FlowParticle& p : parts_)
      ++count[C(std::clamp(static_cast<int>(p.x / dx_), 0, nx_ - 1), std::clamp(static_cast<int>(p.y / dx_), 0, ny_ - 1))];
    long long inside = 0, held = 0;
    for (int j = 1; j + 1 < ny_; ++j)
      for (int i = 1; i + 1 < nx_; ++i) {
        bool interior = true;
        for (int b = -1; b <= 1 && interior; ++b)
          for (int a = -1; a <= 1 && interior; ++a) interior = count[C(i + a, j + b)] > 0;
        if (!interior) continue;
        ++inside;
        held += count[C(i, j)];
      }
    // At the starting density this is 1; 100 interior cells holding 440 particles give 1.1. With
    // no interior cell left it is 0.
    s.packing = inside ? static_cast<double>(held) / (4.0 * static_cast<double>(inside)) : 0.0;
    double kinetic = 0;
    for (const FlowParticle& p : parts_) kinetic += 0.5 * (p.u * p.u + p.v * p.v);
    const double given = released_ - Potential();
    // The share of the released potential energy that is now motion; until the water has dropped
    // there is nothing to divide by, and it reads 0.
    s.energy = given > 0 ? kinetic / given : 0.0;
    return s;
  }

  Options o_;
  double dx_;
  int nx_, ny_, gateI_;
  std::vector<FlowParticle> parts_;
  // wu_ and wv_ hold the open share of each face, from 0 for solid to 1 for open; uMass_ and
  // vMass_ are the weights summed by ToGrid.
  std::vector<double> u_, v_, wu_, wv_, uMass_, vMass_;
  std::vector<char> uValid_, vValid_, marker_;
  // q_ is the scaled pressure; px_ and py_ link a cell to its right and upper neighbour.
  std::vector<double> phi_, q_, diag_, px_, py_, rhs_, precon_, r_, z_, s_, tmp_;
  std::vector<size_t> fluid_;
  double released_ = 0, volume0_ = 1;
};

}  // namespace

Result RunDamBreak(const Options& options) {
  DamBreakGrid grid(options);
  return grid.Run();
}

// Interpolates linearly, and holds the first or last front outside the sampled range; with no
// samples it returns 0. Samples must be in order of T, as Run leaves them.
double FrontAt(const Result& result, double T) {
  const std::vector<Sample>& s = result.samples;
  if (s.empty()) return 0;
  if (T <= s.front().T) return s.front().front;
  for (size_t i = 1; i < s.size(); ++i)
    if (s[i].T >= T) {
      // Fronts of 2.0 at T = 1.0 and 2.5 at T = 1.2 give f = 0.5 and 2.25 at T = 1.1. The floor
      // under the divisor covers two samples at the same time.
      const double f = (T - s[i - 1].T) / std::max(s[i].T - s[i - 1].T, 1e-12);
      return s[i - 1].front + (s[i].front - s[i - 1].front) * f;
    }
  return s.back().front;
}

}  // namespace dam_reference
