// Keeps Box2D chain fixtures on a static body in step with a TerrainMask, one set of chains per mask
// chunk so a cut redoes only the chunks it touched. Before outlining, the ground is opened (eroded
// then dilated): islands and slivers thinner than about a water particle disappear from the
// colliders, so they neither trap water in pockets nor leave walls the water could squeeze through.
// Outlines that cross a chunk border end on it as open chains, and the neighbour's chain starts at the
// bit-identical point, so seams have no gaps.
//
// Platform-internal. Destroy it before its body.
#pragma once
#include <vector>

#include "platform/terrain/ContourTracer.h"
#include "platform/terrain/TerrainMask.h"

class b2Body;
class b2Fixture;

class TerrainCollider {
 public:
  // The fixtures go to `body` (in its world); fixtureUserData goes into every fixture's user data pointer.
  TerrainCollider(b2Body* body, void* fixtureUserData);
  ~TerrainCollider();
  TerrainCollider(const TerrainCollider&) = delete;
  TerrainCollider& operator=(const TerrainCollider&) = delete;

  // Brings the fixtures up to date: everything on the first call or for a different mask, afterwards
  // only the chunks whose version moved.
  void Rebuild(const TerrainMask& mask);
  void Clear();

  int FixtureCount() const;
  int VertexCount() const;

  // Filter radius in cells (0..2): ground thinner than 2 * radius + 1 cells is left out. Takes effect
  // on the next full rebuild.
  void SetSliverRadius(int cells);
  void SetFriction(float friction) { m_friction = friction; }
  // Closed islands with less area than this (world units squared) are left out as well.
  void SetMinIslandArea(float area) { m_minIslandArea = area; }

 private:
  void RebuildChunk(const TerrainMask& mask, int cx, int cy);

  b2Body* m_body;
  void* m_userData;
  int m_sliverRadius = 2;
  float m_friction = 0.6f;
  float m_minIslandArea = 0.02f;

  const TerrainMask* m_mask = nullptr;
  int m_chunksX = 0, m_chunksY = 0;
  std::vector<int> m_builtVersion;
  std::vector<std::vector<b2Fixture*>> m_fixtures;  // per chunk
  std::vector<int> m_vertexCount;                   // per chunk

  ContourTracer m_tracer;
  std::vector<ContourLine> m_lines;
  std::vector<uint8_t> m_raw, m_tmp, m_open;
};
