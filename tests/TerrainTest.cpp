#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

#include "platform/terrain/Polyline.h"
#include "platform/terrain/TerrainCollider.h"
#include "platform/terrain/TerrainMask.h"

namespace {

std::vector<Vec2> Box(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 e = b - a;
  const float t = std::clamp(Vec2::Dot(p - a, e) / e.LengthSquared(), 0.0f, 1.0f);
  return (p - (a + e * t)).Length();
}

struct ChainSet {
  b2World world{b2Vec2(0, -10)};
  b2Body* body;
  ChainSet() {
    b2BodyDef def;
    body = world.CreateBody(&def);
  }
  // Chains of the body as vertex lists (loops flagged).
  std::vector<std::pair<std::vector<b2Vec2>, bool>> Chains() const {
    std::vector<std::pair<std::vector<b2Vec2>, bool>> out;
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
      const auto* c = static_cast<const b2ChainShape*>(f->GetShape());
      std::vector<b2Vec2> v(c->m_vertices, c->m_vertices + c->m_count);
      // A loop repeats its first vertex at the end.
      const bool loop = c->m_count > 2 && v.front() == v.back();
      if (loop) v.pop_back();
      out.push_back({v, loop});
    }
    return out;
  }
};

}  // namespace

TEST(Terrain, CutClearsExactlyTheCellsInsideTheCapsule) {
  TerrainMask mask(Box(0, 0, 2, 2), 0.05f);
  const Vec2 a{0.5f, 1.0f}, b{1.5f, 1.2f};
  const float r = 0.3f;
  const int version = mask.Version();
  ASSERT_TRUE(mask.CutCapsule(a, b, r));
  EXPECT_GT(mask.Version(), version);
  for (int j = 0; j < mask.Height(); ++j) {
    for (int i = 0; i < mask.Width(); ++i) {
      const Vec2 c = mask.Origin() + Vec2{i + 0.5f, j + 0.5f} * mask.CellSize();
      const bool inPolygon = c.x > 0 && c.x < 2 && c.y > 0 && c.y < 2;
      const float d = SegmentDistance(c, a, b);
      if (d < r - 1e-4f) {
        EXPECT_EQ(mask.At(i, j), 0) << i << "," << j;
      } else if (d > r + 1e-4f) {
        EXPECT_EQ(mask.At(i, j), inPolygon ? 255 : 0) << i << "," << j;
      }
    }
  }
  EXPECT_FALSE(mask.CutCapsule(a, b, r));  // nothing left there
  EXPECT_FALSE(mask.CutCapsule({5, 5}, {6, 6}, r));
  EXPECT_NEAR(mask.SolidFraction(), 1.0f - (3.14159f * r * r + 2 * r * (b - a).Length()) / 4.0f, 0.01f);
}

TEST(Terrain, SoftCutNeedsSeveralPasses) {
  TerrainMask mask(Box(0, 0, 1, 1), 0.05f);
  ASSERT_TRUE(mask.CutCapsule({0.5f, 0.5f}, {0.5f, 0.5f}, 0.2f, 0.25f));
  EXPECT_TRUE(mask.Solid({0.5f, 0.5f}));
  mask.CutCapsule({0.5f, 0.5f}, {0.5f, 0.5f}, 0.2f, 0.25f);
  EXPECT_FALSE(mask.Solid({0.5f, 0.5f}));
  EXPECT_TRUE(mask.Solid({0.1f, 0.1f}));
}

TEST(Terrain, ConcavePolygonRasterisesItsNotch) {
  // A U: the notch between the arms is air.
  TerrainMask mask({{0, 0}, {3, 0}, {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 0.05f);
  EXPECT_TRUE(mask.Solid({0.5f, 1.5f}));
  EXPECT_TRUE(mask.Solid({1.5f, 0.5f}));
  EXPECT_FALSE(mask.Solid({1.5f, 1.5f}));
  EXPECT_FALSE(mask.Solid({3.5f, 0.5f}));
  const auto loops = mask.Outlines();
  ASSERT_EQ(loops.size(), 1u);
  EXPECT_NEAR(SignedArea(loops[0]), 5.0f, 0.05f);
}

TEST(Terrain, OutlinesOfASquareAreOneCounterClockwiseLoop) {
  TerrainMask mask(Box(0, 0, 2, 2), 0.05f);
  const auto loops = mask.Outlines();
  ASSERT_EQ(loops.size(), 1u);
  EXPECT_NEAR(SignedArea(loops[0]), 4.0f, 0.02f);
  EXPECT_LE(loops[0].size(), 12u);  // simplified: straight sides need no inner points
}

TEST(Terrain, CutThroughABarSplitsItIntoTwoLoops) {
  TerrainMask mask(Box(0, 0, 4, 0.5f), 0.05f);
  mask.CutCapsule({2, -1}, {2, 2}, 0.3f);
  const auto loops = mask.Outlines();
  ASSERT_EQ(loops.size(), 2u);
  EXPECT_NEAR(SignedArea(loops[0]), SignedArea(loops[1]), 0.02f);
  EXPECT_NEAR(SignedArea(loops[0]) + SignedArea(loops[1]), 2.0f - 0.6f * 0.5f, 0.05f);
}

TEST(Terrain, CollidersLeaveOutTinyIslandsAndSlivers) {
  struct Case { const char* name; float ringRadius; float stampRadius; int outlines; int fixtures; };
  // A ring dug round the centre leaves an island in the middle: kept when big, dropped when small.
  const Case cases[] = {
      {"big island kept", 0.7f, 0.2f, 3, 3},
      {"small island dropped", 0.4f, 0.3f, 3, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TerrainMask mask(Box(0, 0, 2.8f, 2.8f), 0.05f);
    const Vec2 centre{1.4f, 1.4f};
    for (int k = 0; k < 48; ++k) {
      const float a0 = k * 2 * 3.14159f / 48, a1 = (k + 1) * 2 * 3.14159f / 48;
      mask.CutCapsule(centre + Vec2{std::cos(a0), std::sin(a0)} * c.ringRadius,
                      centre + Vec2{std::cos(a1), std::sin(a1)} * c.ringRadius, c.stampRadius);
    }
    EXPECT_EQ(static_cast<int>(mask.Outlines().size()), c.outlines);
    ChainSet set;
    TerrainCollider collider(set.body, nullptr);
    collider.Rebuild(mask);
    EXPECT_EQ(collider.FixtureCount(), c.fixtures);
  }
  // Two channels dug 0.1 apart leave a wall half a particle thick: drawn, but not a collider.
  TerrainMask mask(Box(0, 0, 2.8f, 2.8f), 0.05f);
  mask.CutCapsule({1.0f, 1.0f}, {1.0f, 2.0f}, 0.3f);
  mask.CutCapsule({1.7f, 1.0f}, {1.7f, 2.0f}, 0.3f);
  EXPECT_EQ(mask.Outlines().size(), 3u);
  ChainSet set;
  TerrainCollider collider(set.body, nullptr);
  collider.Rebuild(mask);
  EXPECT_EQ(collider.FixtureCount(), 2);
}

TEST(Terrain, ChunkSeamsJoinWithoutGaps) {
  ChainSet set;
  TerrainMask mask(Box(0, 0, 10.8f, 7.0f), 0.05f);  // several chunks each way
  ASSERT_GT(mask.ChunksX(), 2);
  for (int k = 0; k < 12; ++k) mask.CutCapsule({0.5f + k * 0.9f, 1.0f + (k % 3) * 2.0f}, {1.0f + k * 0.9f, 6.5f - (k % 4)}, 0.45f);
  TerrainCollider collider(set.body, reinterpret_cast<void*>(0x1234));
  collider.Rebuild(mask);
  const auto chains = set.Chains();
  std::map<std::pair<float, float>, int> starts, ends;
  int open = 0;
  for (const auto& [v, loop] : chains) {
    if (loop) continue;
    ++open;
    ++starts[{v.front().x, v.front().y}];
    ++ends[{v.back().x, v.back().y}];
  }
  EXPECT_GT(open, 0);
  // Every open chain ends exactly where another one starts.
  EXPECT_EQ(starts, ends);
  for (b2Fixture* f = set.body->GetFixtureList(); f; f = f->GetNext())
    EXPECT_EQ(f->GetUserData().pointer, 0x1234u);
}

TEST(Terrain, IncrementalRebuildMatchesAFullOne) {
  ChainSet incremental, full;
  TerrainMask mask(Box(0, 0, 10.8f, 7.0f), 0.05f);
  TerrainCollider a(incremental.body, nullptr);
  a.Rebuild(mask);
  // Cuts that end just short of a seam still change the sliver filter on the other side of it.
  const float seam = TerrainMask::kChunkCells * mask.CellSize() + mask.Origin().x;
  const Vec2 cuts[][2] = {{{seam - 0.5f, 1}, {seam - 0.5f, 3}}, {{seam + 0.36f, 3}, {seam + 0.36f, 5}},
                          {{1, 3.15f}, {9, 3.15f}}, {{seam * 2 - 0.2f, 0.2f}, {seam * 2 + 0.3f, 6}}};
  for (const auto& c : cuts) {
    mask.CutCapsule(c[0], c[1], 0.3f);
    a.Rebuild(mask);
    TerrainCollider b(full.body, nullptr);
    b.Rebuild(mask);
    EXPECT_EQ(a.FixtureCount(), b.FixtureCount());
    EXPECT_EQ(a.VertexCount(), b.VertexCount());
  }
}

TEST(Terrain, HostileSizesAreCappedNotAllocated) {
  // A point at 1e9 asked for 14 GB and more; 1e39 (an infinity as a float) for an impossible size.
  TerrainMask far(Box(0, 0, 1e9f, 2), 0.05f);
  EXPECT_EQ(far.Width(), TerrainMask::kMaxCells);
  EXPECT_EQ(far.At(10, 10), 255);  // the part near its corner is still ground
  TerrainMask inf({{0, 0}, {std::numeric_limits<float>::infinity(), 0}, {0, 2}}, 0.05f);
  EXPECT_EQ(inf.Width(), 0);
  EXPECT_FALSE(inf.CutCapsule({0, 0}, {1, 1}, 0.3f));
  // A capsule from far away converts no out-of-range cell index.
  TerrainMask small(Box(0, 0, 2, 2), 0.05f);
  EXPECT_TRUE(small.CutCapsule({-1e30f, 1}, {1, 1}, 0.3f));
  EXPECT_FALSE(small.Solid({1e30f, -1e30f}));
}
