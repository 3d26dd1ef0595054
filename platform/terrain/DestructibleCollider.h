// The outline of a DestructibleSprite's ground as chain fixtures, on its own static body. It sits on a
// child of the sprite's object and follows the mask of the DestructibleSprite on its parent; cuts redo
// only the chunks they touched.
#pragma once
#include <memory>

#include "platform/physics/Collider.h"

class DestructibleSprite;
class TerrainCollider;

class DestructibleCollider : public Collider {
 public:
  DestructibleCollider();
  ~DestructibleCollider() override;

  DestructibleSprite* Sprite() const;
  int FixtureCount() const;
  // Brings the fixtures in line with the sprite's mask.
  void Refresh();

 protected:
  void CreateFixtures(b2Body* body, const ShapeTransform& toBody) override;
  void DestroyFixtures(b2Body* body) override;

 private:
  std::unique_ptr<TerrainCollider> m_terrain;
  int m_builtGeneration = -1;
};
