#include "platform/water/internal/ParticleSolver.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// The margin of the pairs a pressure sweep looks at, as a share of the contact distance.
constexpr float kFilterMargin = 0.3f;
// How far from a solid's surface it still adds to a particle's density, in contact distances.
constexpr float kWallReach = 1.1f;

inline uint32_t HashCell(int cx, int cy) {
  return static_cast<uint32_t>(cx) * 73856093u ^ static_cast<uint32_t>(cy) * 19349663u;
}

inline uint64_t CellKey(int cx, int cy) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(cx)) << 32) | static_cast<uint64_t>(static_cast<uint32_t>(cy));
}

// floor(v) as an int for any float: a particle thrown far out (or given a NaN) lands in an edge cell
// instead of converting out of range.
inline int CellOf(float v) {
  constexpr float kLimit = 1 << 30;
  if (!(v > -kLimit)) return v != v ? 0 : -(1 << 30);
  if (v >= kLimit) return 1 << 30;
  return static_cast<int>(std::floor(v));
}

inline uint64_t Mix(uint64_t k) {
  k ^= k >> 33;
  k *= 0xff51afd7ed558ccdull;
  k ^= k >> 33;
  return k;
}

struct ProxyCollector {
  std::vector<int>* Out;
  bool QueryCallback(int32 proxyId) {
    Out->push_back(proxyId);
    return true;
  }
};

}  // namespace

int ParticleSolver::FlatIndex::Find(uint64_t key) const {
  if (m_keys.empty()) return -1;
  const size_t mask = m_keys.size() - 1;
  for (size_t i = Mix(key) & mask;; i = (i + 1) & mask) {
    if (m_stamp[i] != m_gen) return -1;
    if (m_keys[i] == key) return m_values[i];
  }
}

void ParticleSolver::FlatIndex::Insert(uint64_t key, int value) {
  if ((m_count + 1) * 2 > m_keys.size()) Grow();
  const size_t mask = m_keys.size() - 1;
  size_t i = Mix(key) & mask;
  while (m_stamp[i] == m_gen && m_keys[i] != key) i = (i + 1) & mask;
  if (m_stamp[i] != m_gen) ++m_count;
  m_stamp[i] = m_gen;
  m_keys[i] = key;
  m_values[i] = value;
}

void ParticleSolver::FlatIndex::Grow() {
  std::vector<uint64_t> keys = std::move(m_keys);
  std::vector<int> values = std::move(m_values);
  std::vector<uint32_t> stamp = std::move(m_stamp);
  const size_t size = std::max<size_t>(64, keys.size() * 2);
  m_keys.assign(size, 0);
  m_values.assign(size, 0);
  m_stamp.assign(size, 0);
  const uint32_t gen = m_gen;
  m_gen = 1;
  m_count = 0;
  for (size_t i = 0; i < keys.size(); ++i)
    if (stamp[i] == gen) Insert(keys[i], values[i]);
}

ParticleSolver::ParticleSolver(b2World* world) : m_world(world) {}

int ParticleSolver::Create(Vec2 pos, Vec2 vel, float radius) {
  int id;
  if (!m_free.empty()) {
    id = m_free.back();
    m_free.pop_back();
  } else {
    id = static_cast<int>(m_x.size());
    for (auto* v : {&m_x, &m_y, &m_vx, &m_vy, &m_r, &m_gapById}) v->push_back(0);
    m_alive.push_back(0); m_active.push_back(0);
  }
  m_x[id] = pos.x; m_y[id] = pos.y; m_vx[id] = vel.x; m_vy[id] = vel.y;
  m_r[id] = std::isfinite(radius) ? std::clamp(radius, 0.005f, 10.0f) : 0.09f;
  m_gapById[id] = FLT_MAX;
  m_alive[id] = 1;
  m_active[id] = 1;
  return id;
}

void ParticleSolver::Destroy(int id) {
  if (!IsAlive(id)) return;
  m_alive[id] = 0;
  m_active[id] = 0;
  m_free.push_back(id);
}

bool ParticleSolver::IsAlive(int id) const { return id >= 0 && id < Capacity() && m_alive[id]; }
void ParticleSolver::SetPosition(int id, Vec2 p) { if (IsAlive(id)) { m_x[id] = p.x; m_y[id] = p.y; m_gapById[id] = FLT_MAX; } }
void ParticleSolver::SetVelocity(int id, Vec2 v) { if (IsAlive(id)) { m_vx[id] = v.x; m_vy[id] = v.y; } }
Vec2 ParticleSolver::Position(int id) const { return IsAlive(id) ? Vec2{m_x[id], m_y[id]} : Vec2{}; }
Vec2 ParticleSolver::Velocity(int id) const { return IsAlive(id) ? Vec2{m_vx[id], m_vy[id]} : Vec2{}; }
float ParticleSolver::Radius(int id) const { return IsAlive(id) ? m_r[id] : 0.0f; }
void ParticleSolver::SetActive(int id, bool active) { if (IsAlive(id)) m_active[id] = active ? 1 : 0; }
bool ParticleSolver::IsActive(int id) const { return IsAlive(id) && m_active[id]; }

void ParticleSolver::SetCollisionFilter(std::function<bool(int, b2Fixture*)> filter) { m_filter = std::move(filter); }

int ParticleSolver::ActiveCount() const {
  int n = 0;
  for (size_t i = 0; i < m_x.size(); ++i) n += m_alive[i] & m_active[i];
  return n;
}

void ParticleSolver::ForEachActive(const std::function<void(int, Vec2)>& fn) const {
  for (size_t i = 0; i < m_x.size(); ++i)
    if (m_alive[i] && m_active[i]) fn(static_cast<int>(i), {m_x[i], m_y[i]});
}

void ParticleSolver::Step(float dt) {
  m_contacts.clear();
  m_lastSubsteps = 0;
  m_lastGroups = 0;
  m_lastParticleSubsteps = 0;
  m_lastBuilds = 0;
  m_lastPicks = 0;
  m_lastGridIterations = 0;
  std::fill(m_stepSubsteps.begin(), m_stepSubsteps.end(), 0);
  if (!(dt > 0.0f) || !std::isfinite(dt)) return;
  m_dt = dt;

  m_prevIds.swap(m_ids);
  m_ids.clear();
  const float lastReach = m_neighbourReach;
  m_maxRadius = 0.0f;
  for (int id = 0; id < Capacity(); ++id) {
    if (!(m_alive[id] & m_active[id])) continue;
    // A particle somewhere undefined cannot take part; one with an undefined velocity starts still.
    if (!std::isfinite(m_x[id]) || !std::isfinite(m_y[id])) continue;
    if (!std::isfinite(m_vx[id]) || !std::isfinite(m_vy[id])) m_vx[id] = m_vy[id] = 0.0f;
    m_ids.push_back(id);
    m_maxRadius = std::max(m_maxRadius, m_r[id]);
  }
  const int n = static_cast<int>(m_ids.size());
  if (n == 0) return;

  // The same particles as last step keep last step's neighbour list while it is still complete.
  const bool sameParticles = m_ids == m_prevIds;
  for (auto* v : {&m_px, &m_py, &m_ox, &m_oy, &m_wx, &m_wy, &m_pr, &m_bx, &m_by, &m_fx, &m_fy, &m_rho, &m_near, &m_dx, &m_dy,
                  &m_gap, &m_wallRho, &m_wallNear})
    v->resize(n);
  m_cellX.resize(n); m_cellY.resize(n); m_cellOf.resize(n); m_sorted.resize(n);
  m_loose.resize(n); m_looseNext.resize(n);
  m_particleCell.assign(n, -1);
  m_particleKey.assign(n, INT64_MIN);
  m_lastContact.assign(n, nullptr);
  for (int k = 0; k < n; ++k) {
    const int id = m_ids[k];
    m_px[k] = m_x[id]; m_py[k] = m_y[id]; m_wx[k] = m_vx[id]; m_wy[k] = m_vy[id]; m_pr[k] = m_r[id];
    m_gap[k] = m_gapById[id];
  }

  // The rest density: what a particle feels in a hexagonal packing at contact distance, raised by the
  // near pressure's share so that packing is where the two pressures balance.
  const ParticleSettings& st = m_settings;
  const float range = std::max(1.05f, st.KernelRange);
  float lattice = 0.0f;
  for (int j = -3; j <= 3; ++j)
    for (int i = -3; i <= 3; ++i) {
      if (i == 0 && j == 0) continue;
      const float x = i + 0.5f * j, y = 0.8660254f * j, q = std::sqrt(x * x + y * y) / range;
      if (q < 1.0f) lattice += (1.0f - q) * (1.0f - q);
    }
  m_restDensity = lattice;
  m_neighbourReach = 2.0f * m_maxRadius * range;
  if (range != m_wallTableRange) BuildWallTable(range);

  // The fixture cache holds world-space copies of the fixtures near particles, where their bodies are at
  // the end of the step; moving ones are wound back to each moment that is tested.
  m_prims.clear(); m_polyData.clear(); m_candidates.clear(); m_cells.clear(); m_bodies.clear();
  m_cellIndex.Clear(); m_primIndex.Clear(); m_bodyIndex.Clear();

  if (!sameParticles || m_neighbourReach != lastReach) m_buildReach = -1.0f;  // the first substep builds it
  Group(n);
  // A sweep list picked for another grouping may hold pairs that now belong to different groups.
  if (!sameParticles || m_group != m_prevGroup || m_classOf != m_prevClassOf) m_runsValid = false;
  for (int c = 0; c < static_cast<int>(m_classes.size()); ++c) {
    const int substeps = m_classes[c].Substeps;
    const float h = dt / static_cast<float>(substeps);
    m_h = h;
    for (int s = 0; s < substeps; ++s) Substep(h, s, substeps, c);
  }
  m_prevGroup.swap(m_group);
  m_prevClassOf.swap(m_classOf);

  m_stepSubsteps.assign(m_x.size(), 0);
  for (const SubstepClass& c : m_classes)
    for (int t = c.First; t < c.First + c.Count; ++t) m_stepSubsteps[m_ids[m_order[t]]] = c.Substeps;
  for (int k = 0; k < n; ++k) {
    const int id = m_ids[k];
    m_x[id] = m_px[k]; m_y[id] = m_py[k]; m_vx[id] = m_wx[k]; m_vy[id] = m_wy[k];
    m_gapById[id] = m_gap[k];
  }
  for (const BodyImpulse& b : m_bodies) {
    if (!b.Dynamic || (b.Jx == 0.0f && b.Jy == 0.0f && b.L == 0.0f)) continue;
    if (!std::isfinite(b.Jx) || !std::isfinite(b.Jy) || !std::isfinite(b.L)) continue;
    b.Body->ApplyLinearImpulseToCenter(b2Vec2(b.Jx, b.Jy), true);
    b.Body->ApplyAngularImpulse(b.L, true);
  }
  // Each pair once, in the order they first touched: by particle, never by address, so two runs of the
  // same game report contacts (and their callbacks run) in the same order.
  // Sorted by particle and then by when they were found, through an index list: a stable sort would take
  // a buffer from the heap every step.
  const int found = static_cast<int>(m_contacts.size());
  m_contactOrder.resize(found);
  for (int i = 0; i < found; ++i) m_contactOrder[i] = i;
  std::sort(m_contactOrder.begin(), m_contactOrder.end(), [this](int a, int b) {
    const int pa = m_contacts[a].Particle, pb = m_contacts[b].Particle;
    return pa != pb ? pa < pb : a < b;
  });
  m_contactScratch.clear();
  for (int i : m_contactOrder) m_contactScratch.push_back(m_contacts[i]);
  m_contacts.swap(m_contactScratch);
  size_t out = 0;
  for (size_t i = 0, group = 0; i < m_contacts.size(); ++i) {
    if (i == 0 || m_contacts[i].Particle != m_contacts[i - 1].Particle) group = out;
    bool seen = false;
    for (size_t j = group; j < out && !seen; ++j) seen = m_contacts[j].Fixture == m_contacts[i].Fixture;
    if (!seen) m_contacts[out++] = m_contacts[i];
  }
  m_contacts.resize(out);
}

int ParticleSolver::SubstepsOf(int id) const {
  return IsAlive(id) && id < static_cast<int>(m_stepSubsteps.size()) ? m_stepSubsteps[id] : 0;
}

int ParticleSolver::GroupRoot(int k) {
  int* parent = m_groupParent.data();
  while (parent[k] != k) {
    parent[k] = parent[parent[k]];
    k = parent[k];
  }
  return k;
}

void ParticleSolver::Group(int n) {
  // Each particle stakes out a box: half the pressure reach, plus room for what pressure and collisions
  // add to its motion, plus how far its own speed and gravity take it this step. Particles whose boxes
  // share a cell of a coarse grid join one group, so particles of different groups stay out of reach of
  // each other for the whole step. A group is named by its first particle and joined smaller-first, so
  // the grouping does not depend on the order cells or particles are visited in.
  const ParticleSettings& st = m_settings;
  const int most = std::clamp(st.Substeps, 1, 32), fewest = std::clamp(st.MinSubsteps, 1, most);
  const float dt = m_dt;
  const float g = std::sqrt(st.Gravity.x * st.Gravity.x + st.Gravity.y * st.Gravity.y);
  const float cap = std::max(0.0f, st.MaxSpeed) * dt;
  const float half = 0.5f * m_neighbourReach + m_maxRadius;
  m_travel.resize(n); m_group.resize(n); m_classOf.resize(n); m_order.resize(n);
  m_groupParent.resize(n); m_groupNeed.assign(n, 0.0f);
  float farthest = 0.0f;
  const float fixtureInv = 1.0f / m_settings.FixtureCellSize;
  for (int k = 0; k < n; ++k) {
    // A moving body near a particle can carry it or strike it as fast as the body moves.
    const int cx = CellOf(m_px[k] * fixtureInv), cy = CellOf(m_py[k] * fixtureInv);
    m_particleCell[k] = CellCandidates(cx, cy);
    m_particleKey[k] = static_cast<int64_t>(CellKey(cx, cy));
    const float body = m_cells[m_particleCell[k]].BodySpeed;
    const float v = std::sqrt(m_wx[k] * m_wx[k] + m_wy[k] * m_wy[k]);
    const float e = std::min(v * dt + g * dt * dt, cap) + body * dt;
    m_travel[k] = std::isfinite(e) ? std::min(e, 2.0f * cap) : 2.0f * cap;
    farthest = std::max(farthest, m_travel[k]);
    m_groupParent[k] = k;
  }
  // Cells no smaller than a resting particle's box, and large enough that the fastest spans at most
  // four a side.
  const float cell = std::max(2.0f * half, 0.5f * (half + farthest));
  const float inv = 1.0f / cell;
  float minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
  for (int k = 0; k < n; ++k) {
    minX = std::min(minX, m_px[k]); maxX = std::max(maxX, m_px[k]);
    minY = std::min(minY, m_py[k]); maxY = std::max(maxY, m_py[k]);
  }
  const float spanX = (maxX - minX) * inv + 10.0f, spanY = (maxY - minY) * inv + 10.0f;
  const bool dense = spanX < 4096.0f && spanY < 4096.0f && spanX * spanY < 8.0f * static_cast<float>(n) + 4096.0f;
  int ox = 0, oy = 0, w = 0;
  if (dense) {
    // A grid over the particles' boxes, with a border of cells for the boxes that stick out.
    ox = CellOf(minX * inv) - 5;
    oy = CellOf(minY * inv) - 5;
    w = static_cast<int>(spanX) + 1;
    m_groupGrid.reserve(8 * static_cast<size_t>(n) + 4096 + 8200);  // the largest this branch takes
    m_groupGrid.assign(static_cast<size_t>(w) * static_cast<size_t>(static_cast<int>(spanY) + 1), -1);
  } else {
    m_groupCells.Clear();
  }
  for (int k = 0; k < n; ++k) {
    const float reach = half + m_travel[k];
    const int x0 = CellOf((m_px[k] - reach) * inv), y0 = CellOf((m_py[k] - reach) * inv);
    const int x1 = std::min(CellOf((m_px[k] + reach) * inv), x0 + 3);
    const int y1 = std::min(CellOf((m_py[k] + reach) * inv), y0 + 3);
    for (int cy = y0; cy <= y1; ++cy)
      for (int cx = x0; cx <= x1; ++cx) {
        int owner;
        if (dense) {
          int& slot = m_groupGrid[static_cast<size_t>(cy - oy) * static_cast<size_t>(w) + static_cast<size_t>(cx - ox)];
          owner = slot;
          if (owner < 0) { slot = k; continue; }
        } else {
          const uint64_t key = CellKey(cx, cy);
          owner = m_groupCells.Find(key);
          if (owner < 0) { m_groupCells.Insert(key, k); continue; }
        }
        const int a = GroupRoot(owner), b = GroupRoot(k);
        if (a < b) m_groupParent[b] = a;
        else if (b < a) m_groupParent[a] = b;
      }
  }
  // A group takes the substeps that keep its fastest particle within SubstepTravel of a radius per
  // substep, between the fewest and the most. Water at rest still carries its weight and its waves by
  // pressure, which needs the more substeps the deeper it is: a wave in water as deep as the group, at
  // sqrt(g * depth), is held within WaveTravel of a radius per substep.
  const float share = std::max(1e-3f, st.SubstepTravel), waveShare = std::max(1e-3f, st.WaveTravel);
  const float gx = g > 0.0f ? st.Gravity.x / g : 0.0f, gy = g > 0.0f ? st.Gravity.y / g : 0.0f;
  m_groupLo.assign(n, FLT_MAX);
  m_groupHi.assign(n, -FLT_MAX);
  int groups = 0;
  for (int k = 0; k < n; ++k) {
    const int root = GroupRoot(k);
    m_group[k] = root;
    groups += root == k;
    m_groupNeed[root] = std::max(m_groupNeed[root], m_travel[k] / (share * m_pr[k]));
    const float along = m_px[k] * gx + m_py[k] * gy;
    m_groupLo[root] = std::min(m_groupLo[root], along);
    m_groupHi[root] = std::max(m_groupHi[root], along);
  }
  for (int k = 0; k < n; ++k) {
    if (m_group[k] != k) continue;
    const float depth = std::min(m_groupHi[k] - m_groupLo[k], 1e6f) + 2.0f * m_maxRadius;
    const float wave = std::sqrt(g * depth) * dt;
    m_groupNeed[k] = std::max(m_groupNeed[k], wave / (waveShare * m_maxRadius));
  }
  int count[33] = {};
  for (int k = 0; k < n; ++k) {
    const float need = std::ceil(m_groupNeed[m_group[k]]);
    const int substeps = need < static_cast<float>(most) ? std::max(fewest, static_cast<int>(need)) : most;
    m_classOf[k] = substeps;  // the substep count for now; the class index below
    ++count[substeps];
  }
  // Classes in rising substep count, particles in each by index. Each keeps its place in the sweep list
  // while the grouping stays as it was (the list is picked again whenever it changes).
  m_prevClasses.swap(m_classes);
  m_classes.clear();
  m_classes.reserve(32);  // one per substep count at most, so a new count takes nothing from the heap
  int indexOf[33] = {}, cursor[33] = {};
  for (int s = 1, first = 0; s <= 32; ++s) {
    if (count[s] == 0) continue;
    indexOf[s] = static_cast<int>(m_classes.size());
    cursor[s] = first;
    m_classes.push_back({s, first, count[s], 0, 0});
    first += count[s];
  }
  double particleSubsteps = 0;
  for (int k = 0; k < n; ++k) {
    const int substeps = m_classOf[k];
    m_order[cursor[substeps]++] = k;
    m_classOf[k] = indexOf[substeps];
    particleSubsteps += substeps;
  }
  if (m_classes.size() == m_prevClasses.size())
    for (size_t c = 0; c < m_classes.size(); ++c) {
      m_classes[c].NearStart = m_prevClasses[c].NearStart;
      m_classes[c].NearEnd = m_prevClasses[c].NearEnd;
    }
  m_lastSubsteps = m_classes.back().Substeps;
  m_lastGroups = groups;
  m_lastParticleSubsteps = particleSubsteps;
}

void ParticleSolver::Substep(float h, int s, int substeps, int cls) {
  const ParticleSettings& st = m_settings;
  const SubstepClass& sc = m_classes[cls];
  const int* order = m_order.data() + sc.First;
  const int count = sc.Count;
  const float gx = st.Gravity.x * h, gy = st.Gravity.y * h;
  const float damp = std::max(0.0f, 1.0f - st.Damping * h);
  float* px = m_px.data(); float* py = m_py.data();
  float* vx = m_wx.data(); float* vy = m_wy.data();
  const float maxStep = st.MaxSpeed * h;
  const bool grid = st.GridPressure > 0.0f;
  if (grid) {
    for (int t = 0; t < count; ++t) {
      const int k = order[t];
      vx[k] = (vx[k] + gx) * damp;
      vy[k] = (vy[k] + gy) * damp;
    }
    ProjectGrid(cls, h, s, substeps);
  }
  for (int t = 0; t < count; ++t) {
    const int k = order[t];
    if (!grid) {
      vx[k] = (vx[k] + gx) * damp;
      vy[k] = (vy[k] + gy) * damp;
    }
    m_ox[k] = px[k]; m_oy[k] = py[k];
    float sx = vx[k] * h, sy = vy[k] * h;
    const float s2 = sx * sx + sy * sy;
    if (s2 > maxStep * maxStep) {
      const float f = maxStep / std::sqrt(s2);
      sx *= f; sy *= f;
    }
    px[k] += sx; py[k] += sy;
  }

  // The neighbour list is built by the first substep after the particles changed; from then on the
  // sweeps keep it complete (see FilterPairs).
  if (m_buildReach < 0.0f) BuildPairs(static_cast<int>(m_ids.size()));

  if (st.WallDensity > 0.0f) {
    for (int t = 0; t < count; ++t) {
      const int k = order[t];
      WallShare(m_gap[k], m_pr[k], m_wallRho[k], m_wallNear[k]);
    }
  } else if (s == 0) {
    std::fill(m_wallRho.begin(), m_wallRho.end(), 0.0f);
    std::fill(m_wallNear.begin(), m_wallNear.end(), 0.0f);
  }
  for (int it = 0; it < std::clamp(st.PressureIterations, 1, 8); ++it) {
    FilterPairs(cls);
    Relax(cls);
  }

  Collide(cls, h, s, substeps);

  const float invH = 1.0f / h;
  for (int t = 0; t < count; ++t) {
    const int k = order[t];
    vx[k] = (px[k] - m_ox[k]) * invH;
    vy[k] = (py[k] - m_oy[k]) * invH;
  }

  // XSPH: neighbours agree a little on velocity, weighted by the last relaxation's kernel.
  if (st.Viscosity > 0.0f) {
    const float c = 0.5f * st.Viscosity;
    const int* li = m_liveI.data(); const int* lj = m_liveJ.data();
    const float* w = m_liveW.data();
    for (int p = 0; p < m_liveCount; ++p) {
      const int i = li[p], j = lj[p];
      const float f = c * w[p];
      const float ux = (vx[j] - vx[i]) * f, uy = (vy[j] - vy[i]) * f;
      vx[i] += ux; vy[i] += uy; vx[j] -= ux; vy[j] -= uy;
    }
  }
}

void ParticleSolver::FilterPairs(int cls) {
  // The pairs a sweep looks at come from two places.
  //  - Kept: the pairs of the neighbour list within reach plus a thin margin when they were picked, in
  //    list order. The neighbour list holds every pair that was within reach plus the skin where it was
  //    built, so two particles that have each moved less than half the skin since then and less than
  //    half the margin since the pick are within reach only if their pair was kept.
  //  - Fresh: a particle that has moved further than either (a splash, a falling drop) is loose until
  //    the next pick. Its pairs in the kept list are passed over, and every sweep finds them anew: with
  //    the particles that are not loose through the grid of the last build (each is within half the skin
  //    of where that grid holds it, and a grid cell is the reach plus the whole skin, so the cells
  //    around the loose particle's own hold every one within reach), and with the other loose ones
  //    through a grid of their own. So a pair within reach is swept exactly once, either way.
  // Loose particles are looked at every sweep; once more than a share of all are loose, the kept list
  // is picked again, and the neighbour list built again if more than half of that share are beyond
  // its skin. A few fast particles so cost a few look-ups each instead of a build of the whole list.
  // Each run of a substep count sweeps the kept pairs within one of its groups, in the same order.
  const int n = static_cast<int>(m_ids.size());
  const float margin = 2.0f * m_maxRadius * kFilterMargin;
  const float skin = m_buildReach - m_neighbourReach;
  const float marginLimit = 0.45f * margin, skinLimit = 0.5f * skin;
  const float marginLimit2 = marginLimit * marginLimit, skinLimit2 = skinLimit * skinLimit;
  const float* px = m_px.data(); const float* py = m_py.data();
  const int cap = static_cast<int>(std::max(0.0f, m_settings.LooseShare) * static_cast<float>(n));
  uint8_t* loose = m_loose.data();
  const SubstepClass& sc = m_classes[cls];
  const int* order = m_order.data() + sc.First;
  int newlyLoose = 0;
  if (m_filterValid) {
    for (int t = 0; t < sc.Count; ++t) {
      const int k = order[t];
      const float fx = px[k] - m_fx[k], fy = py[k] - m_fy[k], bx = px[k] - m_bx[k], by = py[k] - m_by[k];
      const int out = (fx * fx + fy * fy > marginLimit2) | (bx * bx + by * by > skinLimit2);
      newlyLoose += out & (loose[k] ^ 1);
      loose[k] = static_cast<uint8_t>(loose[k] | out);
    }
    m_looseCount += newlyLoose;
  }
  if (!m_filterValid || m_looseCount > cap) {
    // Pick again. Those beyond the skin stay loose, unless there are too many of them: then build.
    int beyond = 0;
    if (m_filterValid)
      for (int k = 0; k < n; ++k) {
        const float bx = px[k] - m_bx[k], by = py[k] - m_by[k];
        loose[k] = bx * bx + by * by > skinLimit2 ? 1 : 0;
        beyond += loose[k];
      }
    if (beyond > cap / 2) {
      BuildPairs(n);
      beyond = 0;
    }
    m_looseCount = beyond;
    ++m_lastPicks;
    m_filterValid = true;
    const float range = std::max(1.05f, m_settings.KernelRange);
    const float* pr = m_pr.data();
    const int pairs = static_cast<int>(m_pairA.size());
    const int* pairA = m_pairA.data(); const int* pairB = m_pairB.data();
    m_nearA.resize(m_pairA.size()); m_nearB.resize(m_pairA.size());
    int* nearA = m_nearA.data(); int* nearB = m_nearB.data();
    int count = 0;
    for (int p = 0; p < pairs; ++p) {
      const int i = pairA[p], j = pairB[p];
      const float dx = px[j] - px[i], dy = py[j] - py[i];
      const float reach = (pr[i] + pr[j]) * range + margin;
      nearA[count] = i; nearB[count] = j;
      count += ((dx * dx + dy * dy < reach * reach) & !(loose[i] | loose[j])) ? 1 : 0;
    }
    m_nearCount = count;
    for (int k = 0; k < n; ++k) { m_fx[k] = px[k]; m_fy[k] = py[k]; }
    m_runsValid = false;
  }
  if (!m_runsValid) {
    SplitRuns();
  } else if (newlyLoose > 0) {
    // The class's kept pairs without those of the particles that have just come loose.
    SubstepClass& run = m_classes[cls];
    int* runA = m_runA.data(); int* runB = m_runB.data();
    int count = run.NearStart;
    for (int p = run.NearStart; p < run.NearEnd; ++p) {
      const int i = runA[p], j = runB[p];
      runA[count] = i; runB[count] = j;
      count += (loose[i] | loose[j]) ^ 1;
    }
    run.NearEnd = count;
  }
  GatherLoose(cls);
}

void ParticleSolver::GatherLoose(int cls) {
  // This sweep's pairs of the class's loose particles (see FilterPairs), by each loose particle in
  // class order and its partners cell by cell.
  m_freshCount = 0;
  if (m_looseCount == 0) return;
  const SubstepClass& sc = m_classes[cls];
  const int* order = m_order.data() + sc.First;
  const uint8_t* loose = m_loose.data();
  m_looseList.clear();
  for (int t = 0; t < sc.Count; ++t)
    if (loose[order[t]]) m_looseList.push_back(order[t]);
  if (m_looseList.empty()) return;
  const float range = std::max(1.05f, m_settings.KernelRange);
  const float* px = m_px.data(); const float* py = m_py.data(); const float* pr = m_pr.data();
  const int* group = m_group.data();
  const int* sorted = m_sorted.data(); const int* start = m_bucketStart.data();
  // Each candidate is written at the end and kept by the test's outcome, as in the build.
  if (m_freshA.size() < 256) { m_freshA.resize(256); m_freshB.resize(256); }
  int* freshA = m_freshA.data(); int* freshB = m_freshB.data();
  int count = 0, room = static_cast<int>(m_freshA.size());
  auto consider = [&](int k, int j) __attribute__((always_inline)) {
    if (count == room) [[unlikely]] {
      m_freshA.resize(2 * static_cast<size_t>(room)); m_freshB.resize(2 * static_cast<size_t>(room));
      freshA = m_freshA.data(); freshB = m_freshB.data(); room = static_cast<int>(m_freshA.size());
    }
    const float dx = px[j] - px[k], dy = py[j] - py[k];
    const float reach = (pr[k] + pr[j]) * range;
    freshA[count] = std::min(j, k);
    freshB[count] = std::max(j, k);
    count += (group[j] == group[k]) & (dx * dx + dy * dy < reach * reach);
  };
  // With the particles that are not loose, where the last build's grid holds them.
  const float inv = m_gridInv;
  for (int k : m_looseList) {
    if (m_gridDense) {
      const int cx = CellOf((px[k] - m_gridMinX) * inv), cy = CellOf((py[k] - m_gridMinY) * inv);
      const int x0 = std::max(cx - 1, 0), x1 = std::min(cx + 1, m_gridW - 1);
      const int y0 = std::max(cy - 1, 0), y1 = std::min(cy + 1, m_gridH - 1);
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
          const int c = y * m_gridW + x;
          for (int s = start[c], e = start[c + 1]; s < e; ++s)
            if (!loose[sorted[s]]) consider(k, sorted[s]);
        }
    } else {
      const int cx = CellOf(px[k] * inv), cy = CellOf(py[k] * inv);
      for (int oy = -1; oy <= 1; ++oy)
        for (int ox = -1; ox <= 1; ++ox) {
          const int nx = cx + ox, ny = cy + oy;
          const uint32_t b = HashCell(nx, ny) & m_gridMask;
          for (int s = start[b], e = start[b + 1]; s < e; ++s) {
            const int j = sorted[s];
            if (!loose[j] && m_cellX[j] == nx && m_cellY[j] == ny) consider(k, j);
          }
        }
    }
  }
  m_freshCount = count;
  // With each other, on a grid of the pressure reach where they are now.
  if (m_looseList.size() < 2) return;
  const float cellInv = 1.0f / m_neighbourReach;
  m_looseCells.Clear();
  for (int k : m_looseList) {
    const uint64_t key = CellKey(CellOf(px[k] * cellInv), CellOf(py[k] * cellInv));
    m_looseNext[k] = m_looseCells.Find(key);
    m_looseCells.Insert(key, k);
  }
  for (int k : m_looseList) {
    const int cx = CellOf(px[k] * cellInv), cy = CellOf(py[k] * cellInv);
    for (int oy = -1; oy <= 1; ++oy)
      for (int ox = -1; ox <= 1; ++ox)
        for (int j = m_looseCells.Find(CellKey(cx + ox, cy + oy)); j >= 0; j = m_looseNext[j])
          if (j > k) consider(k, j);
  }
  m_freshCount = count;
}

void ParticleSolver::SplitRuns() {
  // The sweep pairs within one group, laid out run by run, each run's in list order, without those of
  // loose particles.
  m_runsValid = true;
  const int* group = m_group.data();
  const int* classOf = m_classOf.data();
  const int pairs = m_nearCount;
  const int* nearA = m_nearA.data(); const int* nearB = m_nearB.data();
  const uint8_t* loose = m_loose.data();
  // Every pair is written at the next free place and kept only if it belongs there, so the lists hold
  // one place more than the pairs: the write after the last kept pair must land inside them.
  m_runA.resize(m_nearA.size() + 1); m_runB.resize(m_nearA.size() + 1);
  int* runA = m_runA.data(); int* runB = m_runB.data();
  const int classes = static_cast<int>(m_classes.size());
  int count = 0;
  for (int c = 0; c < classes; ++c) {
    m_classes[c].NearStart = count;
    const bool every = classes == 1;
    for (int p = 0; p < pairs; ++p) {
      const int i = nearA[p], j = nearB[p];
      runA[count] = i; runB[count] = j;
      count += group[i] == group[j] && (every || classOf[i] == c) && !(loose[i] | loose[j]) ? 1 : 0;
    }
    m_classes[c].NearEnd = count;
  }
}

void ParticleSolver::Relax(int cls) {
  // Double-density relaxation, Jacobi: densities from the predicted positions, then every pair is pushed
  // apart (or drawn together) by the mean of its two pressures.
  const ParticleSettings& st = m_settings;
  const SubstepClass& sc = m_classes[cls];
  const int* order = m_order.data() + sc.First;
  const int count = sc.Count;
  const float range = std::max(1.05f, st.KernelRange);
  const float* px = m_px.data(); const float* py = m_py.data(); const float* pr = m_pr.data();
  float* rho = m_rho.data(); float* nearRho = m_near.data();
  float* mx = m_dx.data(); float* my = m_dy.data();
  // A particle by a solid counts the solid as water it cannot enter, so it is not starved of density there.
  const float* wallRho = m_wallRho.data(); const float* wallNear = m_wallNear.data();
  for (int t = 0; t < count; ++t) {
    const int k = order[t];
    rho[k] = wallRho[k]; nearRho[k] = wallNear[k]; mx[k] = 0.0f; my[k] = 0.0f;
  }
  // The pairs within reach this sweep are copied out in list order, so the sweep's second half and the
  // velocity smoothing walk only those, in the same order: the kept pairs (none of a loose particle),
  // then the pairs of the loose ones found anew.
  const int begin = sc.NearStart, pairs = sc.NearEnd - sc.NearStart, fresh = m_freshCount;
  if (m_liveI.size() < static_cast<size_t>(pairs + fresh)) {
    for (auto* v : {&m_liveNx, &m_liveNy, &m_liveW}) v->resize(static_cast<size_t>(pairs + fresh));
    m_liveI.resize(static_cast<size_t>(pairs + fresh)); m_liveJ.resize(static_cast<size_t>(pairs + fresh));
  }
  const int* pairA = m_runA.data() + begin; const int* pairB = m_runB.data() + begin;
  int* li = m_liveI.data(); int* lj = m_liveJ.data();
  float* pnx = m_liveNx.data(); float* pny = m_liveNy.data(); float* pa = m_liveW.data();
  int live = 0;
  auto pairUp = [&](int i, int j) __attribute__((always_inline)) {
    const float dx = px[j] - px[i], dy = py[j] - py[i];
    const float reach = (pr[i] + pr[j]) * range;
    const float d2 = dx * dx + dy * dy;
    if (d2 >= reach * reach) return;
    float d = std::sqrt(d2);
    float nx, ny;
    if (d > 1e-6f) { nx = dx / d; ny = dy / d; }
    else {  // coincident: separate along an arbitrary but deterministic direction
      nx = ((i * 7 + j * 13) & 1) ? 0.7071f : -0.7071f; ny = 0.7071f; d = 0.0f;
    }
    const float a = 1.0f - d / reach, a2 = a * a;
    rho[i] += a2; rho[j] += a2;
    nearRho[i] += a2 * a; nearRho[j] += a2 * a;
    if (a > 0.0f) {
      li[live] = i; lj[live] = j; pnx[live] = nx; pny[live] = ny; pa[live] = a;
      ++live;
    }
  };
  for (int p = 0; p < pairs; ++p) pairUp(pairA[p], pairB[p]);
  for (int p = 0; p < fresh; ++p) pairUp(m_freshA[p], m_freshB[p]);
  m_liveCount = live;
  // Pressures. At rest in a hexagonal packing the density pressure is slightly negative, balancing the
  // near pressure; at a free surface it is held above -Tension, which gives water its cohesion.
  const float inv0 = 1.0f / m_restDensity;
  const float a0 = 1.0f - 1.0f / range;
  const float nearRest = st.NearStiffness * a0;  // near pressure at rest, which the density pressure balances
  for (int t = 0; t < count; ++t) {
    const int k = order[t];
    const float error = rho[k] * inv0 - 1.0f;
    rho[k] = std::max(st.Stiffness * error - nearRest * a0, -st.Tension);
    nearRho[k] = st.NearStiffness * nearRho[k] * inv0;
  }
  for (int p = 0; p < live; ++p) {
    const float a = pa[p];
    const int i = li[p], j = lj[p];
    const float d0 = pr[i] + pr[j];
    const float move = 0.25f * d0 * ((rho[i] + rho[j]) * a + (nearRho[i] + nearRho[j]) * a * a);
    const float ux = pnx[p] * move, uy = pny[p] * move;
    mx[i] -= ux; my[i] -= uy; mx[j] += ux; my[j] += uy;
  }
  float* wx = m_px.data(); float* wy = m_py.data();
  for (int t = 0; t < count; ++t) {
    const int k = order[t];
    // Nothing is pushed further than a radius by its neighbours in one sweep.
    float dx = mx[k], dy = my[k];
    const float d2 = dx * dx + dy * dy, r = pr[k];
    if (d2 > r * r) { const float f = r / std::sqrt(d2); dx *= f; dy *= f; }
    wx[k] += dx; wy[k] += dy;
  }
}

void ParticleSolver::BuildWallTable(float range) {
  // What the water beyond a straight surface would add to a particle's density and near density if it
  // went on into the solid at its packed number density: the kernels integrated over the half-plane past
  // `g` (in units of the pressure reach), then shifted to vanish at the wall's reach and scaled back so a
  // particle touching the surface gets the whole share.
  m_wallTableRange = range;
  const float n0h2 = 2.0f * range * range / 1.7320508f;  // packed particles per reach squared
  auto integral = [&](float g, int power) {
    if (g >= 1.0f) return 0.0f;
    constexpr int kSamples = 64;
    float sum = 0.0f;
    const float step = (1.0f - g) / kSamples;
    for (int i = 0; i < kSamples; ++i) {
      const float rho = g + (static_cast<float>(i) + 0.5f) * step;
      const float w = power == 2 ? (1.0f - rho) * (1.0f - rho) : (1.0f - rho) * (1.0f - rho) * (1.0f - rho);
      sum += w * 2.0f * std::acos(std::min(1.0f, g / rho)) * rho * step;
    }
    return n0h2 * sum;
  };
  const float cut = kWallReach / range, touch = 0.5f / range;
  for (int power : {2, 3}) {
    float* table = power == 2 ? m_wallTable : m_wallNearTable;
    const float atCut = integral(cut, power), atTouch = integral(touch, power);
    const float scale = atTouch > atCut ? atTouch / (atTouch - atCut) : 0.0f;
    for (int b = 0; b <= kWallBins; ++b) {
      const float g = cut * static_cast<float>(b) / kWallBins;
      table[b] = b == kWallBins ? 0.0f : std::max(0.0f, integral(g, power) - atCut) * scale;
    }
  }
}

void ParticleSolver::WallShare(float gap, float r, float& density, float& nearDensity) const {
  const float f = m_settings.WallDensity;
  const float u = gap / (2.0f * r * kWallReach) * kWallBins;
  if (!(u < static_cast<float>(kWallBins))) { density = nearDensity = 0.0f; return; }
  const float v = std::max(0.0f, u);
  const int b = std::min(kWallBins - 1, static_cast<int>(v));
  const float t = v - static_cast<float>(b);
  density = f * (m_wallTable[b] + (m_wallTable[b + 1] - m_wallTable[b]) * t);
  nearDensity = f * (m_wallNearTable[b] + (m_wallNearTable[b + 1] - m_wallNearTable[b]) * t);
}

void ParticleSolver::BuildPairs(int n) {
  ++m_lastBuilds;
  const float skin = 2.0f * m_maxRadius * std::max(0.0f, m_settings.Skin);
  m_buildReach = m_neighbourReach + skin;
  const float inv = 1.0f / m_buildReach;
  const float range = std::max(1.05f, m_settings.KernelRange);
  float minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
  for (int k = 0; k < n; ++k) {
    minX = std::min(minX, m_px[k]); maxX = std::max(maxX, m_px[k]);
    minY = std::min(minY, m_py[k]); maxY = std::max(maxY, m_py[k]);
    m_bx[k] = m_px[k]; m_by[k] = m_py[k];
  }
  // Every candidate is written at the end of the list and kept only if it is within reach, which keeps
  // an unpredictable branch out of the loop. The list keeps its memory from build to build.
  const float* px = m_px.data(); const float* py = m_py.data(); const float* pr = m_pr.data();
  m_pairA.resize(std::max<size_t>(m_pairA.capacity(), 256));
  m_pairB.resize(m_pairA.size());
  int* pairA = m_pairA.data(); int* pairB = m_pairB.data();
  size_t count = 0, room = m_pairA.size();
  auto grow = [&]() {
    m_pairA.resize(2 * room); m_pairB.resize(2 * room);
    pairA = m_pairA.data(); pairB = m_pairB.data(); room = m_pairA.size();
  };
  auto consider = [&](int k, int j) __attribute__((always_inline)) {
    if (count == room) [[unlikely]] grow();
    const float dx = px[j] - px[k], dy = py[j] - py[k];
    const float reach = (pr[k] + pr[j]) * range + skin;
    pairA[count] = std::min(j, k);
    pairB[count] = std::max(j, k);
    count += dx * dx + dy * dy < reach * reach ? 1 : 0;
  };
  const float spanX = (maxX - minX) * inv, spanY = (maxY - minY) * inv;
  m_gridInv = inv;
  m_gridDense = spanX < 4096.0f && spanY < 4096.0f && (spanX + 1.0f) * (spanY + 1.0f) < 4.0f * static_cast<float>(n) + 4096.0f;
  if (m_gridDense) {
    // A dense grid over the particles, filled by counting sort. Each cell pairs with itself and with
    // the four cells after it (right, and the three above), so every pair is found once.
    const int w = static_cast<int>(spanX) + 1, h = static_cast<int>(spanY) + 1;
    const int cells = w * h;
    m_gridMinX = minX; m_gridMinY = minY; m_gridW = w; m_gridH = h;
    // Room for the largest grid this branch takes, so a splash that widens it takes nothing from the heap.
    m_bucketStart.reserve(4 * static_cast<size_t>(n) + 4098);
    m_cursor.reserve(m_bucketStart.capacity());
    m_bucketStart.assign(static_cast<size_t>(cells) + 1, 0);
    for (int k = 0; k < n; ++k) {
      const int cx = std::min(w - 1, static_cast<int>((m_px[k] - minX) * inv));
      const int cy = std::min(h - 1, static_cast<int>((m_py[k] - minY) * inv));
      m_cellOf[k] = cy * w + cx;
      ++m_bucketStart[static_cast<size_t>(m_cellOf[k]) + 1];
    }
    for (int c = 0; c < cells; ++c) m_bucketStart[c + 1] += m_bucketStart[c];
    m_cursor.assign(m_bucketStart.begin(), m_bucketStart.end() - 1);
    for (int k = 0; k < n; ++k) m_sorted[m_cursor[m_cellOf[k]]++] = k;
    const int* start = m_bucketStart.data();
    for (int cy = 0; cy < h; ++cy) {
      for (int cx = 0; cx < w; ++cx) {
        const int c = cy * w + cx;
        for (int s = start[c], e = start[c + 1]; s < e; ++s) {
          const int k = m_sorted[s];
          for (int t = s + 1; t < e; ++t) consider(k, m_sorted[t]);
          const int others[4][2] = {{1, 0}, {-1, 1}, {0, 1}, {1, 1}};
          for (const auto& o : others) {
            const int nx = cx + o[0], ny = cy + o[1];
            if (nx < 0 || nx >= w || ny >= h) continue;
            const int d = ny * w + nx;
            for (int t = start[d], te = start[d + 1]; t < te; ++t) consider(k, m_sorted[t]);
          }
        }
      }
    }
  } else {
    // Particles spread far apart (or thrown far out): a grid hashed into a table twice the particle
    // count. Each particle keeps its true cell so hash collisions never produce duplicate or phantom pairs.
    uint32_t tableSize = 64;
    while (tableSize < static_cast<uint32_t>(2 * n)) tableSize <<= 1;
    const uint32_t mask = tableSize - 1;
    m_gridMask = mask;
    m_bucketStart.assign(tableSize + 1, 0);
    for (int k = 0; k < n; ++k) {
      const int cx = CellOf(m_px[k] * inv), cy = CellOf(m_py[k] * inv);
      m_cellX[k] = cx; m_cellY[k] = cy;
      const int b = static_cast<int>(HashCell(cx, cy) & mask);
      m_cellOf[k] = b;
      ++m_bucketStart[b + 1];
    }
    for (uint32_t b = 0; b < tableSize; ++b) m_bucketStart[b + 1] += m_bucketStart[b];
    m_cursor.assign(m_bucketStart.begin(), m_bucketStart.end() - 1);
    for (int k = 0; k < n; ++k) m_sorted[m_cursor[m_cellOf[k]]++] = k;
    for (int k = 0; k < n; ++k) {
      const int cx = m_cellX[k], cy = m_cellY[k];
      for (int oy = -1; oy <= 1; ++oy) {
        for (int ox = -1; ox <= 1; ++ox) {
          const int nx = cx + ox, ny = cy + oy;
          const uint32_t b = HashCell(nx, ny) & mask;
          for (int s = m_bucketStart[b], e = m_bucketStart[b + 1]; s < e; ++s) {
            const int j = m_sorted[s];
            if (j <= k || m_cellX[j] != nx || m_cellY[j] != ny) continue;
            consider(k, j);
          }
        }
      }
    }
  }
  m_pairA.resize(count); m_pairB.resize(count);
  m_liveCount = 0;
  std::fill(m_loose.begin(), m_loose.end(), 0);
  m_looseCount = 0;
  m_filterValid = false;
}

int ParticleSolver::AddPrim(b2Fixture* f, int child) {
  const bool dedupe = child < 65536;
  const uint64_t key = (static_cast<uint64_t>(reinterpret_cast<uintptr_t>(f)) << 16) + static_cast<uint64_t>(child);
  if (dedupe) {
    const int found = m_primIndex.Find(key);
    if (found >= 0) return found;
  }
  b2Body* body = f->GetBody();
  const b2Transform& xf = body->GetTransform();
  const b2Shape* shape = f->GetShape();
  Prim p{};
  p.Sensor = f->IsSensor();
  p.Body = -1;
  p.Skin = shape->m_radius;
  p.Fixture = f;
  const b2Vec2 v = body->GetLinearVelocity();
  const float w = body->GetAngularVelocity();
  if (body->GetType() != b2_staticBody && (v.x != 0.0f || v.y != 0.0f || w != 0.0f || body->GetType() == b2_dynamicBody)) {
    const uint64_t bodyKey = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(body));
    int index = m_bodyIndex.Find(bodyKey);
    if (index < 0) {
      const b2Vec2 c = body->GetWorldCenter();
      index = static_cast<int>(m_bodies.size());
      m_bodyIndex.Insert(bodyKey, index);
      m_bodies.push_back({body, body->GetType() == b2_dynamicBody, c.x, c.y, v.x, v.y, w, 0, 0, 0});
    }
    p.Body = index;
  }
  auto edge = [&](b2Vec2 a, b2Vec2 b, bool oneSided) {
    a = b2Mul(xf, a); b = b2Mul(xf, b);
    p.Ax = a.x; p.Ay = a.y; p.Bx = b.x; p.By = b.y;
    // Box2D's one-sided edges collide on the right of a→b: outside for a counter-clockwise loop.
    const float ex = b.x - a.x, ey = b.y - a.y, len = std::sqrt(ex * ex + ey * ey);
    p.Nx = len > 0 ? ey / len : 0.0f; p.Ny = len > 0 ? -ex / len : 1.0f;
    p.Type = oneSided ? PrimType::OneSidedEdge : PrimType::Edge;
  };
  switch (shape->GetType()) {
    case b2Shape::e_circle: {
      const b2Vec2 c = b2Mul(xf, static_cast<const b2CircleShape*>(shape)->m_p);
      p.Type = PrimType::Circle; p.Ax = c.x; p.Ay = c.y;
      break;
    }
    case b2Shape::e_polygon: {
      const auto* poly = static_cast<const b2PolygonShape*>(shape);
      p.Type = PrimType::Polygon;
      p.Data = static_cast<int>(m_polyData.size());
      p.Count = poly->m_count;
      for (int i = 0; i < poly->m_count; ++i) {
        const b2Vec2 pv = b2Mul(xf, poly->m_vertices[i]);
        const b2Vec2 nn = b2Mul(xf.q, poly->m_normals[i]);
        m_polyData.insert(m_polyData.end(), {pv.x, pv.y, nn.x, nn.y});
      }
      break;
    }
    case b2Shape::e_edge: {
      const auto* e = static_cast<const b2EdgeShape*>(shape);
      edge(e->m_vertex1, e->m_vertex2, e->m_oneSided);
      break;
    }
    case b2Shape::e_chain: {
      const auto* c = static_cast<const b2ChainShape*>(shape);
      edge(c->m_vertices[child], c->m_vertices[child + 1], true);
      break;
    }
    default:
      return -1;
  }
  const int index = static_cast<int>(m_prims.size());
  m_prims.push_back(p);
  if (dedupe) m_primIndex.Insert(key, index);
  return index;
}

int ParticleSolver::CellCandidates(int cx, int cy) {
  const uint64_t key = CellKey(cx, cy);
  const int found = m_cellIndex.Find(key);
  if (found >= 0) return found;
  const float cs = m_settings.FixtureCellSize;
  // A particle is tested from anywhere in the cell, so the query reaches one radius beyond it plus the
  // largest shape skin Box2D uses. Moving bodies' proxies cover where they went during the step.
  // It also reaches as far as a solid adds to a particle's density.
  const float wall = m_settings.WallDensity > 0.0f ? 2.0f * m_maxRadius * kWallReach : 0.0f;
  const float margin = std::max(m_maxRadius, wall) + 2.0f * b2_polygonRadius;
  b2AABB box;
  box.lowerBound.Set(static_cast<float>(cx) * cs - margin, static_cast<float>(cy) * cs - margin);
  box.upperBound.Set(static_cast<float>(cx + 1) * cs + margin, static_cast<float>(cy + 1) * cs + margin);
  std::vector<int>& proxies = m_proxies;
  proxies.clear();
  ProxyCollector collector{&proxies};
  const b2BroadPhase& bp = m_world->GetContactManager().m_broadPhase;
  bp.Query(&collector, box);
  CellEntry entry{static_cast<int>(m_candidates.size()), 0, 0.0f};
  const float mx = (static_cast<float>(cx) + 0.5f) * cs, my = (static_cast<float>(cy) + 0.5f) * cs;
  const float reach = cs + margin;
  for (int proxyId : proxies) {
    const auto* fp = static_cast<const b2FixtureProxy*>(bp.GetUserData(proxyId));
    const int prim = AddPrim(fp->fixture, fp->childIndex);
    if (prim < 0) continue;
    m_candidates.push_back(prim);
    ++entry.Count;
    if (const int b = m_prims[prim].Body; b >= 0) {
      // How fast any point of this body near the cell can move.
      const BodyImpulse& body = m_bodies[b];
      const float dist = std::sqrt((mx - body.Cx) * (mx - body.Cx) + (my - body.Cy) * (my - body.Cy)) + reach;
      entry.BodySpeed = std::max(entry.BodySpeed, std::sqrt(body.Vx * body.Vx + body.Vy * body.Vy) + std::abs(body.W) * dist);
    }
  }
  const int index = static_cast<int>(m_cells.size());
  m_cells.push_back(entry);
  m_cellIndex.Insert(key, index);
  return index;
}

ParticleSolver::BodyPose ParticleSolver::PoseAt(const BodyImpulse& b, float tau) const {
  // Where the body was at `tau` (0 = start of the step, 1 = now), wound back by its velocity.
  const float back = m_dt * (1.0f - tau);
  BodyPose pose{b.Cx - b.Vx * back, b.Cy - b.Vy * back, 1.0f, 0.0f};
  if (b.W != 0.0f) {
    const float theta = b.W * back;  // what it still turns between tau and now
    pose.Cos = std::cos(theta);
    pose.Sin = std::sin(theta);
  }
  return pose;
}

void ParticleSolver::RecordContact(int k, const Prim& p) {
  if (m_lastContact[k] == p.Fixture) return;
  m_lastContact[k] = p.Fixture;
  m_contacts.push_back({m_ids[k], reinterpret_cast<void*>(p.Fixture->GetUserData().pointer), p.Sensor, p.Fixture});
}

void ParticleSolver::Push(int k, const Prim& p, const BodyPose* pose, float& x, float& y, float nx, float ny,
                          float amount, float dx, float dy) {
  RecordContact(k, p);
  x += nx * amount;
  y += ny * amount;
  // Friction takes a share of the sliding relative to the surface over this piece; a moving surface
  // carries the water resting on it.
  const float r = m_pr[k];
  const float cx = x - nx * r, cy = y - ny * r;  // contact point
  float sx = 0.0f, sy = 0.0f;
  BodyImpulse* b = p.Body >= 0 ? &m_bodies[p.Body] : nullptr;
  if (b && pose) {
    sx = (b->Vx - b->W * (cy - pose->Cy)) * m_pieceH;
    sy = (b->Vy + b->W * (cx - pose->Cx)) * m_pieceH;
  }
  const float rx = dx - sx, ry = dy - sy;
  const float rn = rx * nx + ry * ny;
  const float f = m_settings.Friction;
  const float tx = (rx - nx * rn) * f, ty = (ry - ny * rn) * f;
  x -= tx;
  y -= ty;
  if (b && b->Dynamic) {
    // The body takes the momentum the particle lost: its velocity is its move over the substep.
    const float mass = m_settings.Density * 4.0f * r * r * m_settings.PushTransfer / m_h;
    const float jx = -mass * (nx * amount - tx), jy = -mass * (ny * amount - ty);
    b->Jx += jx; b->Jy += jy;
    b->L += (cx - b->Cx) * jy - (cy - b->Cy) * jx;
  }
}

void ParticleSolver::Collide(int cls, float h, int s, int substeps) {
  const float inv = 1.0f / m_settings.FixtureCellSize;
  float* px = m_px.data(); float* py = m_py.data();
  const int maxPieces = std::clamp(m_settings.MaxSweepPieces, 1, 64);
  // Water resting on a surface hovers within a hair of it while the pressure settles; that still
  // counts as touching, so contacts do not flicker.
  const float slop = 0.25f * m_maxRadius;
  const SubstepClass& sc = m_classes[cls];
  for (int at = sc.First; at < sc.First + sc.Count; ++at) {
    const int k = m_order[at];
    const int id = m_ids[k];
    const float r = m_pr[k];
    const float wallReach = m_settings.WallDensity > 0.0f ? 2.0f * r * kWallReach : 0.0f;
    const float sx = m_ox[k], sy = m_oy[k];
    const float mx = px[k] - sx, my = py[k] - sy;
    float x = sx, y = sy;

    // Sweep in pieces short enough that a particle cannot pass a surface between two tests, counting
    // the motion of the bodies near it.
    int pieces = 1;
    {
      const int cx = CellOf(sx * inv), cy = CellOf(sy * inv);
      const uint64_t key = CellKey(cx, cy);
      if (static_cast<int64_t>(key) != m_particleKey[k]) {
        m_particleCell[k] = CellCandidates(cx, cy);
        m_particleKey[k] = static_cast<int64_t>(key);
      }
      const CellEntry& cell = m_cells[m_particleCell[k]];
      const float travel = std::sqrt(mx * mx + my * my) + cell.BodySpeed * h;
      const float want = std::ceil(travel / (0.8f * r));
      pieces = want < static_cast<float>(maxPieces) ? std::max(1, static_cast<int>(want)) : maxPieces;  // NaN too
    }
    const float stepX = mx / static_cast<float>(pieces), stepY = my / static_cast<float>(pieces);
    m_pieceH = h / static_cast<float>(pieces);

    // The nearest solid surface at the last piece, for the density of the next pressure sweeps.
    float gap = FLT_MAX;
    for (int piece = 0; piece < pieces; ++piece) {
      x += stepX;
      y += stepY;
      gap = FLT_MAX;
      const float tau = (static_cast<float>(s) + static_cast<float>(piece + 1) / static_cast<float>(pieces)) /
                        static_cast<float>(substeps);
      const int cx = CellOf(x * inv), cy = CellOf(y * inv);
      const uint64_t key = CellKey(cx, cy);
      if (static_cast<int64_t>(key) != m_particleKey[k]) {
        m_particleCell[k] = CellCandidates(cx, cy);
        m_particleKey[k] = static_cast<int64_t>(key);
      }
      const CellEntry& cell = m_cells[m_particleCell[k]];
      if (cell.Count == 0) continue;

      // One-sided edges are the outlines of solids. A particle found behind one (inside the solid) is
      // put back in front of it, but only when that edge is its nearest feature: near a thin wall or a
      // sharp peak a particle can be behind one edge while plainly in front of another.
      float insideDepth = FLT_MAX, frontDistance = FLT_MAX;
      const Prim* insidePrim = nullptr;
      for (int c = cell.Start, end = cell.Start + cell.Count; c < end; ++c) {
        const Prim& p = m_prims[m_candidates[c]];
        if (m_filter && !m_filter(id, p.Fixture)) continue;
        // A moving body is tested where it was at this piece's time: the particle goes into the frame of
        // the body's final pose, and any push comes back out of it.
        BodyPose pose{};
        const bool moving = p.Body >= 0;
        float qx = x, qy = y;
        if (moving) {
          const BodyImpulse& b = m_bodies[p.Body];
          pose = PoseAt(b, tau);
          const float lx = x - pose.Cx, ly = y - pose.Cy;
          qx = b.Cx + pose.Cos * lx - pose.Sin * ly;
          qy = b.Cy + pose.Sin * lx + pose.Cos * ly;
        }
        auto push = [&](float nx, float ny, float amount) {
          if (amount <= 0.0f) { RecordContact(k, p); return; }  // within the slop: touching, not pressed
          if (moving) {
            const float wnx = pose.Cos * nx + pose.Sin * ny, wny = -pose.Sin * nx + pose.Cos * ny;
            nx = wnx; ny = wny;
          }
          Push(k, p, moving ? &pose : nullptr, x, y, nx, ny, amount, stepX, stepY);
        };
        const float R = r + p.Skin, T = R + slop;  // T: the reach that counts as touching
        const float W = p.Sensor || wallReach == 0.0f ? 0.0f : wallReach + p.Skin;  // the reach that adds to the density
        switch (p.Type) {
          case PrimType::Circle: {
            const float dx = qx - p.Ax, dy = qy - p.Ay, d2 = dx * dx + dy * dy;
            if (d2 < W * W) gap = std::min(gap, std::sqrt(d2) - p.Skin);
            if (d2 >= T * T) break;
            if (p.Sensor) { RecordContact(k, p); break; }
            const float d = std::sqrt(d2);
            if (d > 1e-6f) push(dx / d, dy / d, R - d);
            else push(0.0f, 1.0f, R);
            break;
          }
          case PrimType::Polygon: {
            const float* v = m_polyData.data() + p.Data;
            float maxSep = -FLT_MAX;
            int face = 0;
            for (int i = 0; i < p.Count; ++i) {
              const float sep = v[i * 4 + 2] * (qx - v[i * 4]) + v[i * 4 + 3] * (qy - v[i * 4 + 1]);
              if (sep > maxSep) { maxSep = sep; face = i; }
            }
            if (maxSep >= W && maxSep >= T) break;
            float nx = v[face * 4 + 2], ny = v[face * 4 + 3], amount = R - maxSep;
            if (maxSep > 0.0f) {
              const int next = face + 1 < p.Count ? face + 1 : 0;
              const float ax = v[face * 4], ay = v[face * 4 + 1], bx = v[next * 4], by = v[next * 4 + 1];
              const float ex = bx - ax, ey = by - ay;
              const float t = (qx - ax) * ex + (qy - ay) * ey;
              float vx = 0, vy = 0;
              bool vertex = false;
              if (t < 0.0f) { vx = ax; vy = ay; vertex = true; }
              else if (t > ex * ex + ey * ey) { vx = bx; vy = by; vertex = true; }
              if (vertex) {
                const float dx = qx - vx, dy = qy - vy, d2 = dx * dx + dy * dy;
                if (d2 < W * W) gap = std::min(gap, std::sqrt(d2) - p.Skin);
                if (d2 >= T * T) break;
                const float d = std::sqrt(d2);
                if (d > 1e-6f) { nx = dx / d; ny = dy / d; }
                amount = R - d;
              } else if (maxSep < W) {
                gap = std::min(gap, maxSep - p.Skin);
              }
            } else if (W > 0.0f) {
              gap = std::min(gap, std::max(0.0f, maxSep - p.Skin));
            }
            if (maxSep >= T) break;
            if (p.Sensor) RecordContact(k, p);
            else push(nx, ny, amount);
            break;
          }
          case PrimType::Edge: {
            const float ex = p.Bx - p.Ax, ey = p.By - p.Ay, len2 = ex * ex + ey * ey;
            float t = len2 > 0 ? ((qx - p.Ax) * ex + (qy - p.Ay) * ey) / len2 : 0.0f;
            t = std::clamp(t, 0.0f, 1.0f);
            const float dx = qx - (p.Ax + ex * t), dy = qy - (p.Ay + ey * t), d2 = dx * dx + dy * dy;
            if (d2 < W * W) gap = std::min(gap, std::sqrt(d2) - p.Skin);
            if (d2 >= T * T) break;
            if (p.Sensor) { RecordContact(k, p); break; }
            const float d = std::sqrt(d2);
            if (d > 1e-6f) push(dx / d, dy / d, R - d);
            else push(p.Nx, p.Ny, R);
            break;
          }
          case PrimType::OneSidedEdge: {
            const float ex = p.Bx - p.Ax, ey = p.By - p.Ay, len2 = ex * ex + ey * ey;
            const float t = len2 > 0 ? ((qx - p.Ax) * ex + (qy - p.Ay) * ey) / len2 : 0.0f;
            const float sep = (qx - p.Ax) * p.Nx + (qy - p.Ay) * p.Ny;
            if (sep < 0.0f) {
              if (!p.Sensor && t > 0.0f && t < 1.0f && -sep < insideDepth && -sep < 1.5f * R) {
                insideDepth = -sep;
                insidePrim = &p;
              }
              break;
            }
            if (t >= 0.0f && t <= 1.0f) {
              frontDistance = std::min(frontDistance, sep);
              if (sep < W) gap = std::min(gap, sep - p.Skin);
              if (sep >= T) break;
              if (p.Sensor) RecordContact(k, p);
              else push(p.Nx, p.Ny, R - sep);
            } else {
              const float vx = t < 0.0f ? p.Ax : p.Bx, vy = t < 0.0f ? p.Ay : p.By;
              const float dx = qx - vx, dy = qy - vy, d2 = dx * dx + dy * dy;
              if (d2 < W * W) gap = std::min(gap, std::sqrt(d2) - p.Skin);
              if (d2 >= T * T) { frontDistance = std::min(frontDistance, std::sqrt(d2)); break; }
              const float d = std::sqrt(d2);
              frontDistance = std::min(frontDistance, d);
              if (p.Sensor) RecordContact(k, p);
              else if (d > 1e-6f) push(dx / d, dy / d, R - d);
            }
            break;
          }
        }
      }
      if (insidePrim && insideDepth < frontDistance) {
        const Prim& p = *insidePrim;
        BodyPose pose{};
        float qx = x, qy = y, nx = p.Nx, ny = p.Ny;
        if (p.Body >= 0) {
          const BodyImpulse& b = m_bodies[p.Body];
          pose = PoseAt(b, tau);
          const float lx = x - pose.Cx, ly = y - pose.Cy;
          qx = b.Cx + pose.Cos * lx - pose.Sin * ly;
          qy = b.Cy + pose.Sin * lx + pose.Cos * ly;
          nx = pose.Cos * p.Nx + pose.Sin * p.Ny;
          ny = -pose.Sin * p.Nx + pose.Cos * p.Ny;
        }
        const float sep = (qx - p.Ax) * p.Nx + (qy - p.Ay) * p.Ny;
        const float R = r + p.Skin;
        if (sep < R) Push(k, p, p.Body >= 0 ? &pose : nullptr, x, y, nx, ny, R - sep, stepX, stepY);
      }
    }
    // Whatever was nearer has pushed the particle out to its radius.
    m_gap[k] = gap < FLT_MAX ? std::max(gap, r) : FLT_MAX;
    px[k] = x;
    py[k] = y;
  }
}

void ParticleSolver::ProjectGrid(int cls, float h, int s, int substeps) {
  // Every group of water big enough to carry a pressure (a drop or a few of them falls freely) goes on one
  // grid over the class; groups apart from each other are apart on it too, by air at zero pressure.
  const ParticleSettings& st = m_settings;
  const SubstepClass& sc = m_classes[cls];
  const int* order = m_order.data() + sc.First;
  const int count = sc.Count;
  const int n = static_cast<int>(m_ids.size());
  const int minGroup = std::max(1, st.GridMinGroup);
  if (s == 0) {
    m_groupSize.resize(static_cast<size_t>(n));
    for (int t = 0; t < count; ++t) m_groupSize[m_group[order[t]]] = 0;
    for (int t = 0; t < count; ++t) ++m_groupSize[m_group[order[t]]];
  }
  const int* group = m_group.data();
  const int* size = m_groupSize.data();
  const float* px = m_px.data(); const float* py = m_py.data();
  float* vx = m_wx.data(); float* vy = m_wy.data();
  // Solved once a step, the change for the whole step is found at its first substep (from the velocity
  // with the whole step's gravity) and taken in equal shares by every substep.
  const bool once = st.GridOncePerStep != 0 && substeps > 1;
  if (once && s > 0) {
    const float part = 1.0f / static_cast<float>(substeps);
    for (int t = 0; t < count; ++t) {
      const int k = order[t];
      vx[k] += m_gridDx[k] * part;
      vy[k] += m_gridDy[k] * part;
    }
    return;
  }
  if (once) {
    m_gridDx.assign(static_cast<size_t>(n), 0.0f);
    m_gridDy.assign(static_cast<size_t>(n), 0.0f);
  }
  float minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
  int members = 0;
  for (int t = 0; t < count; ++t) {
    const int k = order[t];
    if (size[group[k]] < minGroup) continue;
    minX = std::min(minX, px[k]); maxX = std::max(maxX, px[k]);
    minY = std::min(minY, py[k]); maxY = std::max(maxY, py[k]);
    ++members;
  }
  if (members == 0) return;
  const float contact = 2.0f * m_maxRadius;
  const float cell = std::max(0.5f, st.GridCell) * contact;
  if (!m_grid.Reset(minX, minY, maxX, maxY, cell, 16 * members + 4096)) return;
  const float restGx = once ? st.Gravity.x * (m_dt - h) : 0.0f, restGy = once ? st.Gravity.y * (m_dt - h) : 0.0f;
  for (int t = 0; t < count; ++t) {
    const int k = order[t];
    if (size[group[k]] >= minGroup) m_grid.Splat(px[k], py[k], vx[k] + restGx, vy[k] + restGy, k);
  }
  m_grid.Average();
  // Particles per cell at the packed spacing, as the bilinear count measures it.
  const float rest = cell * cell / (0.8660254f * contact * contact);
  if (st.GridFill > 0.0f) m_grid.KeepWater(st.GridFill * rest);
  // Faces next to water that a solid crosses carry the solid's motion, tested where the bodies are at the
  // end of this substep.
  const int w = m_grid.Width(), hgt = m_grid.Height();
  const float tau = static_cast<float>(s + 1) / static_cast<float>(substeps);
  auto tagAt = [&](int i, int j) { return i >= 0 && j >= 0 && i < w && j < hgt && m_grid.Water(i, j) ? m_grid.CellTag(i, j) : -1; };
  for (int j = 0; j < hgt; ++j)
    for (int i = 0; i <= w; ++i) {
      const int a = tagAt(i - 1, j), b = tagAt(i, j);
      if (a < 0 && b < 0) continue;
      float fvx, fvy;
      const float y = m_grid.CentreY(j);
      if (FaceSolid(m_grid.CentreX(i) - cell, y, m_grid.CentreX(i), y, tau, a >= 0 ? a : b, fvx, fvy))
        m_grid.SetSolidVertical(i, j, fvx);
    }
  for (int j = 0; j <= hgt; ++j)
    for (int i = 0; i < w; ++i) {
      const int a = tagAt(i, j - 1), b = tagAt(i, j);
      if (a < 0 && b < 0) continue;
      float fvx, fvy;
      const float x = m_grid.CentreX(i);
      if (FaceSolid(x, m_grid.CentreY(j) - cell, x, m_grid.CentreY(j), tau, a >= 0 ? a : b, fvx, fvy))
        m_grid.SetSolidHorizontal(i, j, fvy);
    }
  m_lastGridIterations += m_grid.Solve(rest, st.GridSource, once ? m_dt : h, std::clamp(st.GridIterations, 1, 1000));
  const float share = st.GridPressure;
  for (int t = 0; t < count; ++t) {
    const int k = order[t];
    if (size[group[k]] < minGroup) continue;
    float dx, dy;
    m_grid.Delta(px[k], py[k], dx, dy);
    if (once) {
      m_gridDx[k] = dx;
      m_gridDy[k] = dy;
      const float part = 1.0f / static_cast<float>(substeps);
      dx *= part;
      dy *= part;
    }
    vx[k] += share * dx;
    vy[k] += share * dy;
  }
}

bool ParticleSolver::FaceSolid(float ax, float ay, float bx, float by, float tau, int particle, float& vx, float& vy) {
  vx = vy = 0.0f;
  const float inv = 1.0f / m_settings.FixtureCellSize;
  const int x0 = CellOf(std::min(ax, bx) * inv), x1 = CellOf(std::max(ax, bx) * inv);
  const int y0 = CellOf(std::min(ay, by) * inv), y1 = CellOf(std::max(ay, by) * inv);
  const int id = m_ids[particle];
  for (int cy = y0; cy <= y1; ++cy)
    for (int cx = x0; cx <= x1; ++cx) {
      const int index = CellCandidates(cx, cy);
      const CellEntry cell = m_cells[index];
      for (int c = cell.Start, end = cell.Start + cell.Count; c < end; ++c) {
        const Prim& p = m_prims[m_candidates[c]];
        if (p.Sensor) continue;
        if (m_filter && !m_filter(id, p.Fixture)) continue;
        // Into the frame of the body's final pose, as the collision pass does.
        float qax = ax, qay = ay, qbx = bx, qby = by;
        BodyPose pose{};
        if (p.Body >= 0) {
          const BodyImpulse& b = m_bodies[p.Body];
          pose = PoseAt(b, tau);
          const float lax = ax - pose.Cx, lay = ay - pose.Cy, lbx = bx - pose.Cx, lby = by - pose.Cy;
          qax = b.Cx + pose.Cos * lax - pose.Sin * lay; qay = b.Cy + pose.Sin * lax + pose.Cos * lay;
          qbx = b.Cx + pose.Cos * lbx - pose.Sin * lby; qby = b.Cy + pose.Sin * lbx + pose.Cos * lby;
        }
        const float ex = qbx - qax, ey = qby - qay;
        bool hit = false;
        switch (p.Type) {
          case PrimType::Circle: {
            const float len2 = ex * ex + ey * ey;
            float t = len2 > 0.0f ? ((p.Ax - qax) * ex + (p.Ay - qay) * ey) / len2 : 0.0f;
            t = std::clamp(t, 0.0f, 1.0f);
            const float dx = qax + ex * t - p.Ax, dy = qay + ey * t - p.Ay;
            hit = dx * dx + dy * dy < p.Skin * p.Skin;
            break;
          }
          case PrimType::Polygon: {
            // The part of the segment inside every face's half-plane (grown by the skin).
            const float* v = m_polyData.data() + p.Data;
            float lo = 0.0f, hi = 1.0f;
            for (int f = 0; f < p.Count && lo <= hi; ++f) {
              const float nx = v[f * 4 + 2], ny = v[f * 4 + 3];
              const float f0 = nx * (qax - v[f * 4]) + ny * (qay - v[f * 4 + 1]) - p.Skin;
              const float d = nx * ex + ny * ey;
              if (d == 0.0f) { if (f0 > 0.0f) hi = -1.0f; }
              else if (d > 0.0f) hi = std::min(hi, -f0 / d);
              else lo = std::max(lo, -f0 / d);
            }
            hit = lo <= hi;
            break;
          }
          case PrimType::Edge:
          case PrimType::OneSidedEdge: {
            const float fx = p.Bx - p.Ax, fy = p.By - p.Ay;
            const float d1 = ex * (p.Ay - qay) - ey * (p.Ax - qax), d2 = ex * (p.By - qay) - ey * (p.Bx - qax);
            const float d3 = fx * (qay - p.Ay) - fy * (qax - p.Ax), d4 = fx * (qby - p.Ay) - fy * (qbx - p.Ax);
            hit = ((d1 <= 0.0f && d2 >= 0.0f) || (d1 >= 0.0f && d2 <= 0.0f)) &&
                  ((d3 <= 0.0f && d4 >= 0.0f) || (d3 >= 0.0f && d4 <= 0.0f));
            break;
          }
        }
        if (!hit) continue;
        if (p.Body >= 0) {
          const BodyImpulse& b = m_bodies[p.Body];
          const float mx = 0.5f * (ax + bx), my = 0.5f * (ay + by);
          vx = b.Vx - b.W * (my - pose.Cy);
          vy = b.Vy + b.W * (mx - pose.Cx);
        }
        return true;
      }
    }
  return false;
}
