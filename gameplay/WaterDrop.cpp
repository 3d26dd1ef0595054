/*
 * Ties a water particle to the WaterDrop on its object, adding that component when it is missing.
 */
#include "gameplay/WaterDrop.h"

#include "platform/SceneObject.h"
#include "platform/TypeRegistry.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "platform/water/WaterParticle.h"

DOUSE_COMPONENT(WaterDrop) {
  t.Field("waterType", &WaterDrop::waterType);
  t.Field("spriteRenderer", &WaterDrop::spriteRenderer);
  t.Field("trail", &WaterDrop::trail);
  t.Field("collier", &WaterDrop::collier);
  t.Field("rb", &WaterDrop::rb);
  t.Field("dropsInCollision", &WaterDrop::dropsInCollision);
}

WaterDrop* WaterDrop::Attach(WaterParticle* particle) {
  if (!particle || !particle->Object()) return nullptr;
  // A reused object may already carry a drop; adding without looking would stack a second one.
  WaterDrop* drop = particle->Object()->GetComponent<WaterDrop>();
  if (!drop) drop = particle->Object()->AddComponent<WaterDrop>();
  // Both references are set on every call, for a found drop as for a new one.
  drop->rb = particle;
  drop->collier = particle;
  return drop;
}
