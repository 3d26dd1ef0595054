// A simple polygon (concave allowed, either winding) in the object's local space. It is split into
// convex pieces of at most eight vertices; a self-intersecting outline keeps only what ear clipping
// can make of it.
#pragma once
#include <vector>

#include "platform/physics/Collider.h"

class PolygonCollider2D : public Collider {
 public:
  const std::vector<Vec2>& Points() const { return m_points; }
  void SetPoints(std::vector<Vec2> points);
  // Convex pieces after the last rebuild (0 outside the simulation or for a degenerate outline).
  int PieceCount() const { return m_pieceCount; }

 protected:
  void CreateFixtures(b2Body* body, const ShapeTransform& toBody) override;

 private:
  std::vector<Vec2> m_points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  int m_pieceCount = 0;
};
