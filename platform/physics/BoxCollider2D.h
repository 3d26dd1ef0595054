// An axis-aligned box in the object's local space, centred on the offset.
#pragma once
#include "platform/physics/Collider.h"

class BoxCollider2D : public Collider {
 public:
  Vec2 Size() const { return m_size; }
  void SetSize(Vec2 size);

 protected:
  void CreateFixtures(b2Body* body, const ShapeTransform& toBody) override;

 private:
  Vec2 m_size{1, 1};
};
