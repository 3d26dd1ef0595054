/*
 * Turns changed mask chunks into Box2D chain fixtures on m_body. Rebuild compares each chunk's
 * version with the one it last built and calls RebuildChunk where they differ; that reduces the
 * samples to 0 or 1, opens them with two Filter passes, traces and simplifies the outlines, and
 * attaches one fixture per line that survives. The stored mask pointer only tells whether the mask
 * is the same one, and the sample and line buffers are scratch space reused from chunk to chunk.
 */
#include "platform/terrain/TerrainCollider.h"

#include <box2d/box2d.h>

#include "platform/terrain/Polyline.h"

namespace {

// Box2D rejects chain vertices closer than its linear slop.
void DropNearDuplicates(std::vector<Vec2>& pts, bool closed) {
  const float min2 = 4.0f * b2_linearSlop * b2_linearSlop;
  size_t out = 0;
  // Compares with the last point kept, not the last one read, so a run of close points collapses
  // onto its first.
  for (size_t i = 0; i < pts.size(); ++i)
    if (out == 0 || (pts[i] - pts[out - 1]).LengthSquared() > min2) pts[out++] = pts[i];
  pts.resize(out);
  // A loop also has an edge from its last point to its first, which the pass above does not check.
  if (closed && pts.size() > 1 && (pts.back() - pts.front()).LengthSquared() <= min2) pts.pop_back();
}

// Box filter on a 0/1 grid, in place through tmp: min (erode) or max (dilate) over +-r cells.
template <bool Erode>
void Filter(std::vector<uint8_t>& g, std::vector<uint8_t>& tmp, int w, int h, int r) {
  // Rows are filtered from g into tmp, then columns back into g, which together cover a square
  // window. Cells within r of the border come out 0, so each call spoils r cells a side; erode
  // plus dilate uses up exactly the 2 * r padding RebuildChunk adds.
  tmp.assign(g.size(), 0);
  for (int j = 0; j < h; ++j) {
    const uint8_t* src = g.data() + static_cast<size_t>(j) * w;
    uint8_t* dst = tmp.data() + static_cast<size_t>(j) * w;
    for (int i = r; i < w - r; ++i) {
      uint8_t v = src[i - r];
      for (int k = -r + 1; k <= r; ++k) v = Erode ? (v & src[i + k]) : (v | src[i + k]);
      dst[i] = v;
    }
  }
  std::fill(g.begin(), g.end(), 0);
  for (int j = r; j < h - r; ++j) {
    uint8_t* dst = g.data() + static_cast<size_t>(j) * w;
    for (int i = 0; i < w; ++i) {
      uint8_t v = tmp[static_cast<size_t>(j - r) * w + i];
      for (int k = -r + 1; k <= r; ++k) {
        const uint8_t s = tmp[static_cast<size_t>(j + k) * w + i];
        v = Erode ? (v & s) : (v | s);
      }
      dst[i] = v;
    }
  }
}

}  // namespace

TerrainCollider::TerrainCollider(b2Body* body, void* fixtureUserData)
    : m_body(body), m_userData(fixtureUserData) {}

TerrainCollider::~TerrainCollider() { Clear(); }

// The cap of 2 keeps a chunk's reach, 2 * 2 cells for the opening plus 1 for tracing, within the
// mask's kDirtyMargin of 6. A wider filter could leave a neighbour's chains stale after a cut.
void TerrainCollider::SetSliverRadius(int cells) { m_sliverRadius = std::clamp(cells, 0, 2); }

void TerrainCollider::Clear() {
  for (auto& chunk : m_fixtures)
    for (b2Fixture* f : chunk) m_body->DestroyFixture(f);
  m_fixtures.clear();
  m_vertexCount.clear();
  m_builtVersion.clear();
  // With no mask remembered, the next Rebuild sets up its tables afresh and builds every chunk.
  m_mask = nullptr;
}

int TerrainCollider::FixtureCount() const {
  int n = 0;
  for (const auto& chunk : m_fixtures) n += static_cast<int>(chunk.size());
  return n;
}

int TerrainCollider::VertexCount() const {
  int n = 0;
  for (int c : m_vertexCount) n += c;
  return n;
}

void TerrainCollider::Rebuild(const TerrainMask& mask) {
  if (m_mask != &mask || m_chunksX != mask.ChunksX() || m_chunksY != mask.ChunksY()) {
    Clear();
    m_mask = &mask;
    m_chunksX = mask.ChunksX();
    m_chunksY = mask.ChunksY();
    m_fixtures.assign(static_cast<size_t>(m_chunksX) * m_chunksY, {});
    m_vertexCount.assign(m_fixtures.size(), 0);
    // Mask versions start at 0 and count up, so -1 matches none and each chunk gets its first
    // build.
    m_builtVersion.assign(m_fixtures.size(), -1);
  }
  for (int cy = 0; cy < m_chunksY; ++cy) {
    for (int cx = 0; cx < m_chunksX; ++cx) {
      const size_t c = static_cast<size_t>(cy) * m_chunksX + cx;
      if (m_builtVersion[c] == mask.ChunkVersion(cx, cy)) continue;
      RebuildChunk(mask, cx, cy);
      m_builtVersion[c] = mask.ChunkVersion(cx, cy);
    }
  }
}

void TerrainCollider::RebuildChunk(const TerrainMask& mask, int cx, int cy) {
  const size_t c = static_cast<size_t>(cy) * m_chunksX + cx;
  for (b2Fixture* f : m_fixtures[c]) m_body->DestroyFixture(f);
  m_fixtures[c].clear();
  m_vertexCount[c] = 0;

  // The chunk traces the squares whose lower-left sample lies in it, so it needs samples one past its
  // far edges, and the opening needs 2 * r more on every side.
  const int n = TerrainMask::kChunkCells;
  const int x0 = cx * n, y0 = cy * n;
  // Usually 65 samples, fewer at the far edge: in a mask 100 cells wide, chunk 1 starts at 64 and
  // gets min(65, 36) = 36. A single row or column holds no square to trace.
  const int sw = std::min(n + 1, mask.Width() - x0), sh = std::min(n + 1, mask.Height() - y0);
  if (sw < 2 || sh < 2) return;
  const int r = m_sliverRadius, pad = 2 * r;
  const int w = sw + 2 * pad, h = sh + 2 * pad;
  m_raw.resize(static_cast<size_t>(w) * h);
  // At returns 0 outside the mask, so padding beyond its edge counts as air.
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i)
      m_raw[static_cast<size_t>(j) * w + i] = mask.At(x0 - pad + i, y0 - pad + j) >= TerrainMask::kSolidLevel ? 1 : 0;
  // The order matters: eroding first removes thin ground for good, and dilating restores the rest.
  // With r = 2 a strip 4 cells wide vanishes, while one of 5 shrinks to 1 and grows back to 5.
  if (r > 0) {
    Filter<true>(m_raw, m_tmp, w, h, r);
    Filter<false>(m_raw, m_tmp, w, h, r);
  }
  m_open.resize(static_cast<size_t>(sw) * sh);
  for (int j = 0; j < sh; ++j)
    for (int i = 0; i < sw; ++i) m_open[static_cast<size_t>(j) * sw + i] = m_raw[static_cast<size_t>(j + pad) * w + i + pad] ? 255 : 0;

  m_tracer.Trace(m_open.data(), sw, sh, sw, x0, y0, mask.Origin(), mask.CellSize(), TerrainMask::kSolidLevel, m_lines);
  const float tolerance = 0.4f * mask.CellSize();
  for (ContourLine& line : m_lines) {
    std::vector<Vec2>& pts = line.Points;
    SimplifyPolyline(pts, line.Closed, tolerance);
    DropNearDuplicates(pts, line.Closed);
    b2ChainShape chain;
    std::vector<b2Vec2> v(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) v[i].Set(pts[i].x, pts[i].y);
    if (line.Closed) {
      // Checked after simplifying, since that can leave too few points for a loop. Holes run
      // clockwise and have negative area, so the absolute value drops tiny pockets as well as tiny
      // islands.
      if (pts.size() < 3 || std::fabs(SignedArea(pts)) < m_minIslandArea) continue;
      chain.CreateLoop(v.data(), static_cast<int32>(v.size()));
    } else {
      if (pts.size() < 2) continue;
      // Ghosts continue the end segments straight on; the neighbour chunk's chain carries on from here.
      const b2Vec2 prev = v[0] + (v[0] - v[1]);
      const b2Vec2 next = v.back() + (v.back() - v[v.size() - 2]);
      chain.CreateChain(v.data(), static_cast<int32>(v.size()), prev, next);
    }
    b2FixtureDef def;
    def.shape = &chain;
    def.friction = m_friction;
    def.userData.pointer = reinterpret_cast<uintptr_t>(m_userData);
    // Box2D clones the shape into the fixture, so chain and v may go out of scope here.
    m_fixtures[c].push_back(m_body->CreateFixture(&def));
    m_vertexCount[c] += static_cast<int>(v.size());
  }
}
