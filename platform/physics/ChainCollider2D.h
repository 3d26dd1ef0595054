// A chain of segments with smooth joints, so things slide along it without catching on the seams.
// Chains collide from one side only: a loop is solid inside (whatever the winding of its points) and is
// hit from outside; an open chain is hit from the right of its direction, so a floor's points run right
// to left (as the top of a counter-clockwise loop does).
#pragma once
#include <vector>

#include "platform/physics/Collider.h"

class ChainCollider2D : public Collider {
 public:
  const std::vector<Vec2>& Points() const { return m_points; }
  void SetPoints(std::vector<Vec2> points);
  bool Loop() const { return m_loop; }
  void SetLoop(bool loop);

 protected:
  void CreateFixtures(b2Body* body, const ShapeTransform& toBody) override;

 private:
  std::vector<Vec2> m_points{{-0.5f, 0}, {0.5f, 0}};
  bool m_loop = false;
};
