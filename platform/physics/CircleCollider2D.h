// A circle around the offset; under a non-uniform scale the radius follows the larger axis.
#pragma once
#include "platform/physics/Collider.h"

class CircleCollider2D : public Collider {
 public:
  float Radius() const { return m_radius; }
  void SetRadius(float radius);

 protected:
  void CreateFixtures(b2Body* body, const ShapeTransform& toBody) override;

 private:
  float m_radius = 0.5f;
};
