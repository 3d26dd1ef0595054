/*
 * Moves round water particles through one time step, keeping them apart from each other and out of
 * Box2D fixtures. Step packs the live, active particles into dense working arrays, splits the step
 * into substeps, then writes the results back under the particles' ids. A substep applies forces,
 * lists neighbour pairs, settles their velocities, moves the particles, relaxes overlap and
 * finally pushes particles out of fixtures. Fixtures are copied to world space on demand and
 * cached per grid cell for the length of one step. What the water does to bodies is summed over
 * the substeps and handed to Box2D at the end, beside a sorted list of contacts.
 */
#include "bench/LegacyParticleSolver.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// Cells are cast to unsigned so negative coordinates wrap in a defined way. Different cells can
// share a hash, so BuildPairs compares the real coordinates as well.
inline uint32_t HashCell(int cx, int cy) {
  return static_cast<uint32_t>(cx) * 73856093u ^ static_cast<uint32_t>(cy) * 19349663u;
}

// Unlike HashCell this is exact: cx fills the upper 32 bits and cy the lower. The cast through
// uint32_t stops a negative cy from sign-extending over cx; (1, -1) gives 0x00000001FFFFFFFF.
inline int64_t CellKey(int cx, int cy) {
  return (static_cast<int64_t>(cx) << 32) ^ static_cast<int64_t>(static_cast<uint32_t>(cy));
}

// Receives proxy ids from b2BroadPhase::Query. Returning true keeps the query going, and the boxes
// it tests are padded ones, so a collected proxy need not touch anything.
struct ProxyCollector {
  std::vector<int>* Out;
  bool QueryCallback(int32 proxyId) {
    Out->push_back(proxyId);
    return true;
  }
};

}  // namespace

// The world is held by raw pointer and read in CellCandidates, so it has to outlive the stepping.
LegacyParticleSolver::LegacyParticleSolver(b2World* world) : m_world(world) {}

// Takes the most recently freed slot before growing the arrays. Ids are therefore reused: one kept
// after Destroy may later name a different particle.
int LegacyParticleSolver::Create(Vec2 pos, Vec2 vel, float radius) {
  int id;
  if (!m_free.empty()) {
    id = m_free.back();
    m_free.pop_back();
  } else {
    id = static_cast<int>(m_x.size());
    m_x.push_back(0); m_y.push_back(0); m_vx.push_back(0); m_vy.push_back(0); m_r.push_back(0);
    m_alive.push_back(0); m_active.push_back(0);
  }
  m_x[id] = pos.x; m_y[id] = pos.y; m_vx[id] = vel.x; m_vy[id] = vel.y;
  // The floor keeps the radius above zero, because Step divides by the smallest radius and
  // BuildPairs by a cell size made from the largest.
  m_r[id] = std::max(radius, 0.005f);
  m_alive[id] = 1;
  m_active[id] = 1;
  return id;
}

// The liveness test also makes a second Destroy harmless. Without it the id would enter the free
// list twice and two later Creates would share one slot.
void LegacyParticleSolver::Destroy(int id) {
  if (!IsAlive(id)) return;
  m_alive[id] = 0;
  m_active[id] = 0;
  m_free.push_back(id);
}

// The range test comes first so a bad id is not used as an index. The accessors below rely on
// this: setters ignore a dead id and getters return zeros.
bool LegacyParticleSolver::IsAlive(int id) const { return id >= 0 && id < Capacity() && m_alive[id]; }
void LegacyParticleSolver::SetPosition(int id, Vec2 p) { if (IsAlive(id)) { m_x[id] = p.x; m_y[id] = p.y; } }
void LegacyParticleSolver::SetVelocity(int id, Vec2 v) { if (IsAlive(id)) { m_vx[id] = v.x; m_vy[id] = v.y; } }
Vec2 LegacyParticleSolver::Position(int id) const { return IsAlive(id) ? Vec2{m_x[id], m_y[id]} : Vec2{}; }
Vec2 LegacyParticleSolver::Velocity(int id) const { return IsAlive(id) ? Vec2{m_vx[id], m_vy[id]} : Vec2{}; }
float LegacyParticleSolver::Radius(int id) const { return IsAlive(id) ? m_r[id] : 0.0f; }
// An inactive particle keeps its slot, position and velocity, but Step leaves it out, so it
// neither moves nor pushes others.
void LegacyParticleSolver::SetActive(int id, bool active) { if (IsAlive(id)) m_active[id] = active ? 1 : 0; }
bool LegacyParticleSolver::IsActive(int id) const { return IsAlive(id) && m_active[id]; }

// Collide calls the filter with the particle's id, not its working index, for each candidate
// fixture in each substep. False drops the fixture for that particle, sensor contacts included; an
// empty filter lets everything through.
void LegacyParticleSolver::SetCollisionFilter(std::function<bool(int, b2Fixture*)> filter) { m_filter = std::move(filter); }

// The flags are 0 or 1, so the bitwise and adds one just for slots that are both alive and active.
// The scan covers freed slots too.
int LegacyParticleSolver::ActiveCount() const {
  int n = 0;
  for (size_t i = 0; i < m_x.size(); ++i) n += m_alive[i] & m_active[i];
  return n;
}

// Visits in id order and hands over a copy of the position. The size is read again on each turn,
// so a particle the callback adds at the end is visited in the same pass.
void LegacyParticleSolver::ForEachActive(const std::function<void(int, Vec2)>& fn) const {
  for (size_t i = 0; i < m_x.size(); ++i)
    if (m_alive[i] && m_active[i]) fn(static_cast<int>(i), {m_x[i], m_y[i]});
}

void LegacyParticleSolver::Step(float dt) {
  // Cleared ahead of the early returns, so a step with no time or no particles does not leave the
  // previous step's contacts behind.
  m_contacts.clear();
  m_lastSubsteps = 0;
  if (dt <= 0.0f) return;

  m_ids.clear();
  m_maxRadius = 0.0f;
  float minRadius = FLT_MAX;
  float maxSpeed2 = 0.0f;
  // A full step of gravity goes into the speed estimate, so a particle starting from rest gets
  // substeps sized for the speed it is about to reach.
  const float gx = m_settings.Gravity.x * dt, gy = m_settings.Gravity.y * dt;
  for (int id = 0; id < Capacity(); ++id) {
    if (!(m_alive[id] & m_active[id])) continue;
    m_ids.push_back(id);
    m_maxRadius = std::max(m_maxRadius, m_r[id]);
    minRadius = std::min(minRadius, m_r[id]);
    const float vx = m_vx[id] + gx, vy = m_vy[id] + gy;
    maxSpeed2 = std::max(maxSpeed2, vx * vx + vy * vy);
  }
  const int n = static_cast<int>(m_ids.size());
  if (n == 0) return;

  // From here on particles are addressed by a dense index k, with m_ids[k] leading back to the id.
  // Pairs, cells and contacts inside the substeps use k.
  for (auto* v : {&m_px, &m_py, &m_ox, &m_oy, &m_wx, &m_wy, &m_pr}) v->resize(n);
  m_cellX.resize(n); m_cellY.resize(n); m_cellOf.resize(n); m_sorted.resize(n);
  m_particleCell.assign(n, -1);
  // The starting key stands for no cell a particle is expected in, so the first Collide looks up a
  // cell for each particle.
  m_particleKey.assign(n, INT64_MIN);
  m_lastContact.assign(n, nullptr);
  for (int k = 0; k < n; ++k) {
    const int id = m_ids[k];
    m_px[k] = m_x[id]; m_py[k] = m_y[id]; m_wx[k] = m_vx[id]; m_wy[k] = m_vy[id]; m_pr[k] = m_r[id];
  }

  // The fixture cache holds world-space copies of the fixtures near particles; bodies do not move while
  // we step, so it stays valid for every substep.
  m_prims.clear(); m_polyData.clear(); m_candidates.clear(); m_cells.clear();
  // These containers index into one another (cells into candidates, candidates into prims, prims
  // into polygon data and bodies), so they must be emptied together. Between steps bodies may move
  // and fixtures go away, which would leave the copies and raw pointers stale.
  m_cellIndex.clear(); m_primIndex.clear(); m_bodies.clear(); m_bodyIndex.clear();

  // At most a radius per substep: a particle that starts a substep clear of a surface then ends it
  // still in front of that surface or barely behind it, never past its far side.
  const float maxSpeed = std::min(std::sqrt(maxSpeed2), m_settings.MaxSpeed);
  // Speed 10, dt 1/60 and smallest radius 0.1 give 1.67, rounded up to 2 substeps; each then
  // covers about 0.083, less than the radius.
  const int want = static_cast<int>(std::ceil(maxSpeed * dt / minRadius));
  // Both limits are raised to at least 1 so h stays finite. MinSubsteps must not exceed
  // MaxSubsteps, as std::clamp needs ordered bounds. If the upper limit cuts the count, the travel
  // cap in Substep still holds the moves to a radius.
  const int substeps = std::clamp(want, std::max(1, m_settings.MinSubsteps), std::max(1, m_settings.MaxSubsteps));
  m_lastSubsteps = substeps;
  const float h = dt / static_cast<float>(substeps);
  for (int s = 0; s < substeps; ++s) Substep(h, n);

  for (int k = 0; k < n; ++k) {
    const int id = m_ids[k];
    m_x[id] = m_px[k]; m_y[id] = m_py[k]; m_vx[id] = m_wx[k]; m_vy[id] = m_wy[k];
  }
  // Impulses wait until the last substep because the substeps work from body velocities copied
  // when the body was first met. Untouched bodies are skipped, since applying an impulse with the
  // wake flag would rouse a sleeping one.
  for (const BodyImpulse& b : m_bodies) {
    if (!b.Dynamic || (b.Jx == 0.0f && b.Jy == 0.0f && b.L == 0.0f)) continue;
    b.Body->ApplyLinearImpulseToCenter(b2Vec2(b.Jx, b.Jy), true);
    b.Body->ApplyAngularImpulse(b.L, true);
  }
  // Sorting brings repeats together for std::unique. They arise when a particle touches A, then B,
  // then A again, as RecordContact remembers just the last fixture. Fixtures are ordered by
  // address, so their order within a particle can differ between runs.
  std::sort(m_contacts.begin(), m_contacts.end(), [](const LegacyParticleContact& a, const LegacyParticleContact& b) {
    return a.Particle != b.Particle ? a.Particle < b.Particle : a.Fixture < b.Fixture;
  });
  m_contacts.erase(std::unique(m_contacts.begin(), m_contacts.end(),
                               [](const LegacyParticleContact& a, const LegacyParticleContact& b) {
                                 return a.Particle == b.Particle && a.Fixture == b.Fixture;
                               }),
                   m_contacts.end());
}

// Works on the dense arrays for n particles. The order matters: pairs come from the positions
// before the move, and fixtures are handled last so that neighbours cannot shove a particle back
// into a wall afterwards.
void LegacyParticleSolver::Substep(float h, int n) {
  const LegacyParticleSettings& st = m_settings;
  const float gx = st.Gravity.x * h, gy = st.Gravity.y * h;
  // The clamp stops a large Damping * h from turning the factor negative and reversing the
  // velocity. Damping 0.5 with h 0.01 keeps 0.995 of it.
  const float damp = std::max(0.0f, 1.0f - st.Damping * h);
  float* px = m_px.data(); float* py = m_py.data(); const float* pr = m_pr.data();
  float* vx = m_wx.data(); float* vy = m_wy.data();
  for (int k = 0; k < n; ++k) {
    vx[k] = (vx[k] + gx) * damp;
    vy[k] = (vy[k] + gy) * damp;
  }

  // The list is made once and serves the velocity passes and the overlap passes after the move.
  // Two particles out of reach now are not paired until the next substep, even if the move brings
  // them together.
  BuildPairs(n);
  const int pairs = static_cast<int>(m_pairA.size());
  const float range = st.InteractionRange;

  // Neighbours first agree on velocity (viscosity) and pull together a little (cohesion, which gives
  // drops and streams their surface tension).
  if (st.Viscosity > 0.0f || st.Cohesion > 0.0f) {
    const float pull = st.Cohesion * h;
    for (int p = 0; p < pairs; ++p) {
      const int i = m_pairA[p], j = m_pairB[p];
      const float dx = px[j] - px[i], dy = py[j] - py[i];
      const float d0 = pr[i] + pr[j], reach = d0 * range;
      const float d2 = dx * dx + dy * dy;
      // The second test skips coincident particles, which have no direction to pull along and
      // would divide by zero.
      if (d2 >= reach * reach || d2 < 1e-12f) continue;
      const float d = std::sqrt(d2);
      // Each side takes half. With Viscosity 0.4 at half the reach, w is 0.1, so the velocity
      // difference shrinks by 20%. The factor does not contain h, so more substeps mean stronger
      // smoothing.
      const float w = 0.5f * st.Viscosity * (1.0f - d / reach);
      float ux = (vx[j] - vx[i]) * w, uy = (vy[j] - vy[i]) * w;
      if (d > d0) {
        // Getting here needs d0 < d < reach, so the divisor is positive. t runs from 0 at contact
        // to 1 at the edge of reach, and the pull peaks halfway.
        const float t = (d - d0) / (reach - d0);
        const float c = 0.5f * pull * 4.0f * t * (1.0f - t) / d;  // zero at contact and at the edge of reach
        ux += dx * c; uy += dy * c;
      }
      // Equal and opposite changes leave the pair's summed velocity as it was.
      vx[i] += ux; vy[i] += uy; vx[j] -= ux; vy[j] -= uy;
    }
  }

  // Contacts at velocity level, Gauss-Seidel. A pair may close at most its gap this substep (so fast
  // particles stop at contact instead of overlapping) and may not approach once touching. Only the
  // approach is removed, so the contacts take energy out and never put any in.
  const float invH = 1.0f / h;
  // Each correction is seen at once by the pairs after it, so one pass can undo part of another;
  // repeating brings the whole set closer to agreement. Positions stay fixed here, so the gaps do
  // too.
  for (int it = 0; it < std::max(1, st.Iterations); ++it) {
    for (int p = 0; p < pairs; ++p) {
      const int i = m_pairA[p], j = m_pairB[p];
      const float dx = px[j] - px[i], dy = py[j] - py[i];
      const float d2 = dx * dx + dy * dy;
      if (d2 < 1e-12f) continue;
      const float d = std::sqrt(d2), nx = dx / d, ny = dy / d;
      const float gap = d - (pr[i] + pr[j]);
      const float vn = (vx[j] - vx[i]) * nx + (vy[j] - vy[i]) * ny;
      // With a gap of 0.02 and h 0.01 the limit is -2. A pair closing at 5 gets c = 1.5 on each
      // side, which leaves it closing at 2, just enough to meet.
      const float limit = gap > 0.0f ? -gap * invH : 0.0f;
      if (vn >= limit) continue;
      const float c = 0.5f * (limit - vn);
      vx[i] -= nx * c; vy[i] -= ny * c; vx[j] += nx * c; vy[j] += ny * c;
    }
  }

  const float maxStep = st.MaxSpeed * h;
  for (int k = 0; k < n; ++k) {
    // The position before the move is kept as the origin for the travel cap further down.
    m_ox[k] = px[k]; m_oy[k] = py[k];
    float sx = vx[k] * h, sy = vy[k] * h;
    const float s2 = sx * sx + sy * sy;
    // Viscosity and contacts may have raised the speed past the limit. Velocity is scaled along
    // with the step so the two still agree.
    if (s2 > maxStep * maxStep) {
      const float f = maxStep / std::sqrt(s2);
      sx *= f; sy *= f; vx[k] *= f; vy[k] *= f;
    }
    px[k] += sx; py[k] += sy;
  }

  // Leftover overlap is relaxed in position, a share per substep and capped, and the velocity follows
  // the move. Without the cap a squeezed pile springs apart like a loaded spring.
  const float beta = st.OverlapRelaxation;
  for (int it = 0; it < std::max(1, st.OverlapIterations); ++it) {
    for (int p = 0; p < pairs; ++p) {
      const int i = m_pairA[p], j = m_pairB[p];
      float dx = px[j] - px[i], dy = py[j] - py[i];
      const float d0 = pr[i] + pr[j];
      const float d2 = dx * dx + dy * dy;
      if (d2 >= d0 * d0) continue;
      float d = std::sqrt(d2);
      if (d < 1e-6f) {  // coincident: separate along an arbitrary but deterministic direction
        dx = ((i * 7 + j * 13) & 1) ? 1e-3f : -1e-3f; dy = 1e-3f; d = std::sqrt(dx * dx + dy * dy);
      }
      // With d0 0.2, d 0.1, relaxation 0.5 and a push limit of 0.1, the wanted 0.05 is cut to 0.02
      // and each particle moves 0.01. Dividing by d makes dx and dy a unit direction.
      const float c = 0.5f * std::min(beta * (d0 - d), st.MaxOverlapPush * d0) / d;
      px[i] -= dx * c; py[i] -= dy * c; px[j] += dx * c; py[j] += dy * c;
    }
  }

  // Nothing moves more than its radius in one substep, whatever the neighbours did: the fixture pass
  // below can then always tell which side of a wall a particle came from.
  for (int k = 0; k < n; ++k) {
    // A move of 0.25 with radius 0.1 is scaled by 0.4. This has to precede Collide, whose own
    // pushes are not capped.
    const float dx = px[k] - m_ox[k], dy = py[k] - m_oy[k];
    const float d2 = dx * dx + dy * dy, r = pr[k];
    if (d2 > r * r) { const float s = r / std::sqrt(d2); px[k] = m_ox[k] + dx * s; py[k] = m_oy[k] + dy * s; }
  }

  Collide(n, h);

  for (int k = 0; k < n; ++k) {
    vx[k] = (px[k] - m_ox[k]) * invH;
    vy[k] = (py[k] - m_oy[k]) * invH;
  }
}

// Lists each pair within reach once, as (smaller index, larger index). InteractionRange must be at
// least 1, or touching pairs would fall outside the reach and get no contact.
void LegacyParticleSolver::BuildPairs(int n) {
  // Uniform grid hashed into a table twice the particle count, filled by counting sort. Each particle
  // keeps its true cell so hash collisions never produce duplicate or phantom pairs.
  const float cell = 2.0f * m_maxRadius * m_settings.InteractionRange;
  // A cell is as wide as the longest possible reach, so partners lie in the particle's own cell or
  // the eight around it.
  const float inv = 1.0f / cell;
  // The size stays a power of two so that a mask can replace a modulo: 100 particles double 64 to
  // 256, mask 255.
  uint32_t tableSize = 64;
  while (tableSize < static_cast<uint32_t>(2 * n)) tableSize <<= 1;
  const uint32_t mask = tableSize - 1;
  // Counts go in one place late, so the running sum turns them into start offsets: counts 2, 0, 3
  // become 0, 2, 2, 5, and bucket 2 owns slots 2 to 4.
  m_bucketStart.assign(tableSize + 1, 0);
  for (int k = 0; k < n; ++k) {
    const int cx = static_cast<int>(std::floor(m_px[k] * inv)), cy = static_cast<int>(std::floor(m_py[k] * inv));
    m_cellX[k] = cx; m_cellY[k] = cy;
    const int b = static_cast<int>(HashCell(cx, cy) & mask);
    m_cellOf[k] = b;
    ++m_bucketStart[b + 1];
  }
  for (uint32_t b = 0; b < tableSize; ++b) m_bucketStart[b + 1] += m_bucketStart[b];
  // Filling advances the cursors, so it works on a copy; the starts are still needed for lookups.
  // Going through k in ascending order makes the pair order repeatable, which the sequential
  // solver passes depend on.
  m_cursor.assign(m_bucketStart.begin(), m_bucketStart.end() - 1);
  for (int k = 0; k < n; ++k) m_sorted[m_cursor[m_cellOf[k]]++] = k;

  m_pairA.clear(); m_pairB.clear();
  const float range = m_settings.InteractionRange;
  for (int k = 0; k < n; ++k) {
    const int cx = m_cellX[k], cy = m_cellY[k];
    const float x = m_px[k], y = m_py[k], r = m_pr[k];
    for (int oy = -1; oy <= 1; ++oy) {
      for (int ox = -1; ox <= 1; ++ox) {
        const int nx = cx + ox, ny = cy + oy;
        const uint32_t b = HashCell(nx, ny) & mask;
        for (int s = m_bucketStart[b], e = m_bucketStart[b + 1]; s < e; ++s) {
          const int j = m_sorted[s];
          // Taking j above k keeps a pair from being listed twice or a particle from meeting
          // itself. The cell test rejects strangers that share the bucket.
          if (j <= k || m_cellX[j] != nx || m_cellY[j] != ny) continue;
          const float dx = m_px[j] - x, dy = m_py[j] - y;
          const float reach = (r + m_pr[j]) * range;
          if (dx * dx + dy * dy < reach * reach) { m_pairA.push_back(k); m_pairB.push_back(j); }
        }
      }
    }
  }
}

// Copies one fixture child to world space and returns its index in m_prims, or -1 for a shape type
// it does not handle. A fixture reaching into several cells shares one copy.
int LegacyParticleSolver::AddPrim(b2Fixture* f, int child) {
  // The child index gets the low 16 bits of the key. A larger one would run into the pointer's
  // bits, so such children are copied afresh for each cell.
  const bool dedupe = child < 65536;
  const uint64_t key = (static_cast<uint64_t>(reinterpret_cast<uintptr_t>(f)) << 16) + static_cast<uint64_t>(child);
  if (dedupe) {
    auto it = m_primIndex.find(key);
    if (it != m_primIndex.end()) return it->second;
  }
  b2Body* body = f->GetBody();
  const b2Transform& xf = body->GetTransform();
  const b2Shape* shape = f->GetShape();
  Prim p{};
  p.Sensor = f->IsSensor();
  p.Body = -1;
  p.Skin = shape->m_radius;
  p.Fixture = f;
  // Static bodies and sensors keep Body at -1, which Push reads as a surface at rest that takes no
  // impulse. A kinematic body gets an entry for its velocity but is not marked dynamic, so it
  // collects no impulse.
  if (body->GetType() != b2_staticBody && !p.Sensor) {
    auto it = m_bodyIndex.find(body);
    if (it == m_bodyIndex.end()) {
      const b2Vec2 c = body->GetWorldCenter(), v = body->GetLinearVelocity();
      it = m_bodyIndex.emplace(body, static_cast<int>(m_bodies.size())).first;
      m_bodies.push_back({body, body->GetType() == b2_dynamicBody, c.x, c.y, v.x, v.y, body->GetAngularVelocity(), 0, 0, 0});
    }
    p.Body = it->second;
  }
  auto edge = [&](b2Vec2 a, b2Vec2 b, bool oneSided) {
    a = b2Mul(xf, a); b = b2Mul(xf, b);
    p.Ax = a.x; p.Ay = a.y; p.Bx = b.x; p.By = b.y;
    // Box2D's one-sided edges collide on the right of a→b: outside for a counter-clockwise loop.
    const float ex = b.x - a.x, ey = b.y - a.y, len = std::sqrt(ex * ex + ey * ey);
    // An edge from (0, 0) to (2, 0) gets the normal (0, -1). A zero-length edge falls back to
    // straight up instead of dividing by zero.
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
      // An offset is stored rather than a pointer because m_polyData may reallocate as later
      // polygons are added. A vertex takes four floats: its position, then the normal of the face
      // that starts there.
      p.Data = static_cast<int>(m_polyData.size());
      p.Count = poly->m_count;
      for (int i = 0; i < poly->m_count; ++i) {
        const b2Vec2 v = b2Mul(xf, poly->m_vertices[i]);
        // A normal is a direction, so it is rotated but not translated.
        const b2Vec2 nn = b2Mul(xf.q, poly->m_normals[i]);
        m_polyData.insert(m_polyData.end(), {v.x, v.y, nn.x, nn.y});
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
      // Child i of a chain is the segment from vertex i to i + 1.
      edge(c->m_vertices[child], c->m_vertices[child + 1], true);
      break;
    }
    default:
      return -1;
  }
  const int index = static_cast<int>(m_prims.size());
  m_prims.push_back(p);
  if (dedupe) m_primIndex.emplace(key, index);
  return index;
}

// Looks up the fixtures near a grid cell, asking the broad phase the first time the cell is needed
// in a step. An empty cell is stored too, with a count of 0, so it is not queried again.
int LegacyParticleSolver::CellCandidates(int64_t key, int cx, int cy) {
  auto it = m_cellIndex.find(key);
  if (it != m_cellIndex.end()) return it->second;
  const float cs = m_settings.FixtureCellSize;
  // A particle is tested from anywhere in the cell, so the query reaches one radius beyond it plus the
  // largest shape skin Box2D uses.
  const float margin = m_maxRadius + 2.0f * b2_polygonRadius;
  b2AABB box;
  box.lowerBound.Set(cx * cs - margin, cy * cs - margin);
  box.upperBound.Set((cx + 1) * cs + margin, (cy + 1) * cs + margin);
  std::vector<int>& proxies = m_proxies;
  proxies.clear();
  ProxyCollector collector{&proxies};
  const b2BroadPhase& bp = m_world->GetContactManager().m_broadPhase;
  bp.Query(&collector, box);
  // A cell's candidates form one unbroken run from Start. That holds because nothing else appends
  // to m_candidates while the loop runs.
  CellEntry entry{static_cast<int>(m_candidates.size()), 0};
  for (int proxyId : proxies) {
    const auto* fp = static_cast<const b2FixtureProxy*>(bp.GetUserData(proxyId));
    const int prim = AddPrim(fp->fixture, fp->childIndex);
    if (prim < 0) continue;
    m_candidates.push_back(prim);
    ++entry.Count;
  }
  const int index = static_cast<int>(m_cells.size());
  m_cells.push_back(entry);
  m_cellIndex.emplace(key, index);
  return index;
}

// Drops immediate repeats cheaply, such as a particle resting on one floor through all substeps;
// Step removes the remaining duplicates.
void LegacyParticleSolver::RecordContact(int k, const Prim& p) {
  if (m_lastContact[k] == p.Fixture) return;
  m_lastContact[k] = p.Fixture;
  m_contacts.push_back({m_ids[k], reinterpret_cast<void*>(p.Fixture->GetUserData().pointer), p.Sensor, p.Fixture});
}

// Moves a particle out along the unit normal by amount and works out what the body receives. x and
// y are references, so the fixtures Collide tests next see the corrected position.
void LegacyParticleSolver::Push(int k, const Prim& p, float& x, float& y, float nx, float ny, float amount, float h) {
  RecordContact(k, p);
  x += nx * amount;
  y += ny * amount;
  // Velocity relative to the surface: the approach is removed (no bounce) and friction takes a share
  // of the sliding. Moving bodies carry the water that rests on them.
  const float r = m_pr[k];
  float ux = 0.0f, uy = 0.0f;
  BodyImpulse* b = p.Body >= 0 ? &m_bodies[p.Body] : nullptr;
  const float cx = x - nx * r, cy = y - ny * r;  // contact point
  if (b) {
    // Surface velocity is the body's own plus its spin about the centre of mass. With W 2 and a
    // contact 0.5 to the right of the centre, the surface rises 1 faster than the body.
    ux = b->Vx - b->W * (cy - b->Cy);
    uy = b->Vy + b->W * (cx - b->Cx);
  }
  const float vx0 = m_wx[k], vy0 = m_wy[k];
  float rx = vx0 - ux, ry = vy0 - uy;
  const float vn = rx * nx + ry * ny;
  if (vn < 0.0f) { rx -= nx * vn; ry -= ny * vn; }
  const float tn = rx * nx + ry * ny;
  const float f = m_settings.Friction;
  rx -= (rx - nx * tn) * f;
  ry -= (ry - ny * tn) * f;
  m_wx[k] = ux + rx;
  m_wy[k] = uy + ry;
  if (b && b->Dynamic) {
    // The body takes the momentum the particle lost, plus what it took to move the particle out.
    const float mass = m_settings.Density * 4.0f * r * r;
    // Opposite to the particle's change: mass 0.04 stopped from a fall of 3 on a resting body,
    // with no push-out, gives jy = -0.12, downwards. PushTransfer sets how much of the push-out,
    // read as a speed over h, is added.
    const float jx = -mass * (m_wx[k] - vx0 + nx * amount * m_settings.PushTransfer / h);
    const float jy = -mass * (m_wy[k] - vy0 + ny * amount * m_settings.PushTransfer / h);
    b->Jx += jx; b->Jy += jy;
    // The lever arm crossed with the impulse gives the angular part, which Step applies apart from
    // the linear one at the centre.
    b->L += (cx - b->Cx) * jy - (cy - b->Cy) * jx;
  }
}

// Tests each particle against the candidates of the cell it is in at the start of the pass. Pushes
// take effect one after another, so the order of candidates can influence where it ends up.
void LegacyParticleSolver::Collide(int n, float h) {
  const float inv = 1.0f / m_settings.FixtureCellSize;
  float* px = m_px.data(); float* py = m_py.data();
  for (int k = 0; k < n; ++k) {
    const int cx = static_cast<int>(std::floor(px[k] * inv)), cy = static_cast<int>(std::floor(py[k] * inv));
    const int64_t key = CellKey(cx, cy);
    // A particle still in the cell of its last lookup skips the hash map, across substeps too.
    if (key != m_particleKey[k]) {
      m_particleCell[k] = CellCandidates(key, cx, cy);
      m_particleKey[k] = key;
    }
    const CellEntry& cell = m_cells[m_particleCell[k]];
    if (cell.Count == 0) continue;

    const int id = m_ids[k];
    const float r = m_pr[k];
    float x = px[k], y = py[k];
    // One-sided edges are the outlines of solids. A particle found behind one (inside the solid) is put
    // back in front of it, but only when that edge is its nearest feature: near a thin wall or a sharp
    // peak a particle can be behind one edge while plainly in front of another.
    float insideDepth = FLT_MAX, frontDistance = FLT_MAX;
    const Prim* insidePrim = nullptr;
    for (int c = cell.Start, end = cell.Start + cell.Count; c < end; ++c) {
      const Prim& p = m_prims[m_candidates[c]];
      if (m_filter && !m_filter(id, p.Fixture)) continue;
      // For polygons and edges Skin is Box2D's thin margin; for a circle it is the circle's own
      // radius, so R is the distance at which the two touch.
      const float R = r + p.Skin;
      switch (p.Type) {
        case PrimType::Circle: {
          const float dx = x - p.Ax, dy = y - p.Ay, d2 = dx * dx + dy * dy;
          if (d2 >= R * R) break;
          if (p.Sensor) { RecordContact(k, p); break; }
          // Dividing by a distance near zero is avoided: a particle on the circle's centre is sent
          // straight up by the full R.
          const float d = std::sqrt(d2);
          if (d > 1e-6f) Push(k, p, x, y, dx / d, dy / d, R - d, h);
          else Push(k, p, x, y, 0.0f, 1.0f, R, h);
          break;
        }
        case PrimType::Polygon: {
          const float* v = m_polyData.data() + p.Data;
          float maxSep = -FLT_MAX;
          int face = 0;
          for (int i = 0; i < p.Count; ++i) {
            // Signed distance to the face's plane, negative inside. The face with the largest
            // value is the shortest way out: at (0.9, 0) in a box reaching 1 each way it is the
            // right face at -0.1, giving a push of R + 0.1.
            const float s = v[i * 4 + 2] * (x - v[i * 4]) + v[i * 4 + 3] * (y - v[i * 4 + 1]);
            if (s > maxSep) { maxSep = s; face = i; }
          }
          if (maxSep >= R) break;
          float nx = v[face * 4 + 2], ny = v[face * 4 + 3], amount = R - maxSep;
          // Past a corner the plane distance is too short, so the corner itself is measured. From
          // corner (1, 1), a particle at (1.06, 1.08) is 0.08 above the top face but 0.1 from the
          // corner; with R 0.09 it does not touch.
          if (maxSep > 0.0f) {
            const int next = face + 1 < p.Count ? face + 1 : 0;
            const float ax = v[face * 4], ay = v[face * 4 + 1], bx = v[next * 4], by = v[next * 4 + 1];
            const float ex = bx - ax, ey = by - ay;
            // t is not divided by the edge length, hence the comparison with the squared length
            // below.
            const float t = (x - ax) * ex + (y - ay) * ey;
            float qx = 0, qy = 0;
            bool vertex = false;
            if (t < 0.0f) { qx = ax; qy = ay; vertex = true; }
            else if (t > ex * ex + ey * ey) { qx = bx; qy = by; vertex = true; }
            if (vertex) {
              const float dx = x - qx, dy = y - qy, d2 = dx * dx + dy * dy;
              if (d2 >= R * R) break;
              const float d = std::sqrt(d2);
              if (d > 1e-6f) { nx = dx / d; ny = dy / d; }
              amount = R - d;
            }
          }
          if (p.Sensor) RecordContact(k, p);
          else Push(k, p, x, y, nx, ny, amount, h);
          break;
        }
        case PrimType::Edge: {
          const float ex = p.Bx - p.Ax, ey = p.By - p.Ay, len2 = ex * ex + ey * ey;
          float t = len2 > 0 ? ((x - p.Ax) * ex + (y - p.Ay) * ey) / len2 : 0.0f;
          // Clamping makes the end points the nearest features beyond the ends, which rounds off
          // the tips of the edge.
          t = std::clamp(t, 0.0f, 1.0f);
          const float dx = x - (p.Ax + ex * t), dy = y - (p.Ay + ey * t), d2 = dx * dx + dy * dy;
          if (d2 >= R * R) break;
          if (p.Sensor) { RecordContact(k, p); break; }
          const float d = std::sqrt(d2);
          // The side is taken from where the centre lies now, since this edge blocks both ways. A
          // centre on the line itself has no side, so the stored normal decides.
          if (d > 1e-6f) Push(k, p, x, y, dx / d, dy / d, R - d, h);
          else Push(k, p, x, y, p.Nx, p.Ny, R, h);
          break;
        }
        case PrimType::OneSidedEdge: {
          const float ex = p.Bx - p.Ax, ey = p.By - p.Ay, len2 = ex * ex + ey * ey;
          const float t = len2 > 0 ? ((x - p.Ax) * ex + (y - p.Ay) * ey) / len2 : 0.0f;
          const float s = (x - p.Ax) * p.Nx + (y - p.Ay) * p.Ny;
          if (s < 0.0f) {
            // Remembers the shallowest edge the particle is behind instead of pushing at once, as
            // a later candidate may show it is in front of something nearer. With R 0.1, depths of
            // 0.15 or more are ignored.
            if (!p.Sensor && t > 0.0f && t < 1.0f && -s < insideDepth && -s < 1.5f * R) {
              insideDepth = -s;
              insidePrim = &p;
            }
            break;
          }
          if (t >= 0.0f && t <= 1.0f) {
            // Noted before the touch test, so a surface in front that is near but not touching
            // still counts against the edge behind.
            frontDistance = std::min(frontDistance, s);
            if (s >= R) break;
            if (p.Sensor) RecordContact(k, p);
            else Push(k, p, x, y, p.Nx, p.Ny, R - s, h);
          } else {
            // Beyond the ends the nearer end point takes over, so a convex corner between two
            // edges acts as a rounded one.
            const float qx = t < 0.0f ? p.Ax : p.Bx, qy = t < 0.0f ? p.Ay : p.By;
            const float dx = x - qx, dy = y - qy, d2 = dx * dx + dy * dy;
            if (d2 >= R * R) { frontDistance = std::min(frontDistance, std::sqrt(d2)); break; }
            const float d = std::sqrt(d2);
            frontDistance = std::min(frontDistance, d);
            if (p.Sensor) RecordContact(k, p);
            else if (d > 1e-6f) Push(k, p, x, y, dx / d, dy / d, R - d, h);
          }
          break;
        }
      }
    }
    if (insidePrim && insideDepth < frontDistance) {
      const Prim& p = *insidePrim;
      // Measured again because pushes made after the edge was noted may have moved the particle.
      // At s = -0.05 with R 0.1 it moves 0.15 and ends just touching the front.
      const float s = (x - p.Ax) * p.Nx + (y - p.Ay) * p.Ny;
      const float R = r + p.Skin;
      if (s < R) Push(k, p, x, y, p.Nx, p.Ny, R - s, h);
    }
    px[k] = x;
    py[k] = y;
  }
}
