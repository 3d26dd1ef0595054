// An open line of segments that collides from both sides (ramps, lids, thin walls).
#pragma once
#include <vector>

#include "platform/physics/Collider.h"

class EdgeCollider2D : public Collider {
 public:
  const std::vector<Vec2>& Points() const { return m_points; }
  void SetPoints(std::vector<Vec2> points);

 protected:
  void CreateFixtures(b2Body* body, const ShapeTransform& toBody) override;

 private:
  std::vector<Vec2> m_points{{-0.5f, 0}, {0.5f, 0}};
};
