#include "platform/terrain/DestructibleCollider.h"

#include <box2d/box2d.h>

#include "platform/SceneObject.h"
#include "platform/physics/internal/ColliderFields.h"
#include "platform/terrain/DestructibleSprite.h"
#include "platform/terrain/TerrainCollider.h"
#include "platform/terrain/TerrainMask.h"

DOUSE_COMPONENT(DestructibleCollider) { DescribeColliderFields(t); }

DestructibleCollider::DestructibleCollider() = default;
DestructibleCollider::~DestructibleCollider() = default;

DestructibleSprite* DestructibleCollider::Sprite() const {
  SceneObject* o = Object();
  return o && o->Parent() ? o->Parent()->GetComponent<DestructibleSprite>() : nullptr;
}

int DestructibleCollider::FixtureCount() const { return m_terrain ? m_terrain->FixtureCount() : 0; }

void DestructibleCollider::CreateFixtures(b2Body* body, const ShapeTransform&) {
  // The mask is in the sprite object's unscaled local frame, which is this body's frame: the collider's
  // object sits at the sprite object's origin.
  m_terrain = std::make_unique<TerrainCollider>(body, this);
  m_terrain->SetFriction(Friction());
  m_builtGeneration = -1;
  Refresh();
}

void DestructibleCollider::DestroyFixtures(b2Body*) {
  m_terrain.reset();
  m_builtGeneration = -1;
}

void DestructibleCollider::Refresh() {
  if (!m_terrain) return;
  DestructibleSprite* s = Sprite();
  const TerrainMask* mask = s ? s->Mask() : nullptr;
  if (!mask) {
    m_terrain->Clear();
    m_builtGeneration = -1;
    return;
  }
  // A new mask may reuse the old one's address and chunk versions: start over for it.
  if (s->MaskGeneration() != m_builtGeneration) m_terrain->Clear();
  m_terrain->Rebuild(*mask);
  m_builtGeneration = s->MaskGeneration();
}
