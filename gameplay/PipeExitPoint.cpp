#include "gameplay/PipeExitPoint.h"

#include "gameplay/WaterDrop.h"
#include "platform/SceneObject.h"
#include "platform/TypeRegistry.h"
#include "platform/render/TrailRenderer.h"
#include "platform/water/WaterParticle.h"

DOUSE_COMPONENT(PipeExitPoint) {
  t.Field("isConvertor", &PipeExitPoint::isConvertor);
  t.Field("exitWaterType", &PipeExitPoint::exitWaterType);
  t.Field("exitVelocity", &PipeExitPoint::exitVelocity);
  t.Field("exitPoint", &PipeExitPoint::exitPoint);
}

void PipeExitPoint::Exit(WaterDrop* drop) {
  if (!drop) return;
  if (drop->trail) drop->trail->Clear();
  SceneObject* at = exitPoint ? exitPoint.Get() : Object();
  Vec3 p = at->Position();
  SceneObject* o = drop->Object();
  o->SetPosition({p.x, p.y, o->Position().z});
  Vec2 down = at->TransformDirection({0, -1});
  float len = down.Length();
  if (len > 0) down = down * (1.0f / len);
  if (WaterParticle* body = drop->rb.Get()) {
    body->SetPosition({p.x, p.y});
    body->SetVelocity(down * exitVelocity);
  }
  // Cleared again so no streak is drawn from the entrance to the exit.
  if (drop->trail) drop->trail->Clear();
}
