#include "gameplay/PipeExitPoint.h"

#include "platform/SceneObject.h"
#include "platform/TypeRegistry.h"
#include "platform/water/WaterParticle.h"

DOUSE_COMPONENT(PipeExitPoint) {
  t.Field("isConvertor", &PipeExitPoint::isConvertor);
  t.Field("exitWaterType", &PipeExitPoint::exitWaterType);
  t.Field("exitVelocity", &PipeExitPoint::exitVelocity);
  t.Field("exitPoint", &PipeExitPoint::exitPoint);
}

void PipeExitPoint::Exit(WaterParticle* drop) {
  if (!drop) return;
  SceneObject* at = exitPoint ? exitPoint.Get() : Object();
  Vec3 p = at->Position();
  drop->SetPosition({p.x, p.y});
  Vec2 down = at->TransformDirection({0, -1});
  float len = down.Length();
  if (len > 0) down = down * (1.0f / len);
  drop->SetVelocity(down * exitVelocity);
}
