// The path of a moving platform. A slide moves the object in a straight line to the last node, at the
// speed that would cover the whole node path in the given time.
#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

class Spline : public Component {
 public:
  std::vector<Vec2> nodes;  // node positions, taken as world points
  float Length = 0;
  float speed = 0;  // world units per second

  void Move(float time);
  float CalcLength() const;
  bool Moving() const { return m_moving; }

  void FixedUpdate() override;

 private:
  bool m_moving = false;
};
