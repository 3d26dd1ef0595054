#include "gameplay/PipeExitPoint.h"

#include <vector>

#include "gameplay/WaterDrop.h"
#include "platform/SceneObject.h"
#include "platform/TypeRegistry.h"
#include "platform/render/TrailRenderer.h"
#include "platform/water/WaterParticle.h"
#include "platform/water/WaterSystem.h"

DOUSE_COMPONENT(PipeExitPoint) {
  t.Field("isConvertor", &PipeExitPoint::isConvertor);
  t.Field("exitWaterType", &PipeExitPoint::exitWaterType);
  t.Field("exitVelocity", &PipeExitPoint::exitVelocity);
  t.Field("exitPoint", &PipeExitPoint::exitPoint);
}

Vec2 PipeExitPoint::FreePlace(const WaterParticle* body, Vec2 mouth, Vec2 down) const {
  // Two drops put on one point are pushed apart by the water along whatever line they lie on, up and
  // sideways included, and fast. So a drop goes where it touches no other: the middle of the mouth,
  // then either side of it, then the same one row further back up the pipe, and so on. Everything put
  // in the pipe leaves at the same speed, so the rows come out one after the other.
  const float touch = 2.0f * body->Radius, gap = touch * 1.02f;
  const Vec2 across{-down.y, down.x};
  const float reach = gap * float(kPipeDepth + kMouthPlaces);
  std::vector<Vec2> near;
  if (WaterSystem* water = WaterSystem::Get())
    for (const WaterParticle* p : water->Particles())
      if (p != body && Vec2::Distance(p->Position(), mouth) < reach + p->Radius) near.push_back(p->Position());
  for (int row = 0; row < kPipeDepth; ++row) {
    for (int place = 0; place < kMouthPlaces; ++place) {
      const float side = float((place + 1) / 2) * ((place % 2) ? -1.0f : 1.0f);
      const Vec2 at = mouth - down * (gap * float(row)) + across * (gap * side);
      bool free = true;
      for (Vec2 q : near)
        if (Vec2::Distance(q, at) < touch) { free = false; break; }
      if (free) return at;
    }
  }
  return mouth;  // a pipe full to the depth: the drop waits at the mouth like any other
}

void PipeExitPoint::Exit(WaterDrop* drop) {
  if (!drop) return;
  if (drop->trail) drop->trail->Clear();
  SceneObject* at = exitPoint ? exitPoint.Get() : Object();
  Vec3 p = at->Position();
  SceneObject* o = drop->Object();
  Vec2 down = at->TransformDirection({0, -1});
  float len = down.Length();
  down = len > 0 ? down * (1.0f / len) : Vec2{0, -1};
  Vec2 place = p.XY();
  WaterParticle* body = drop->rb.Get();
  if (body) place = FreePlace(body, p.XY(), down);
  o->SetPosition({place.x, place.y, o->Position().z});
  if (body) {
    body->SetPosition(place);
    body->SetVelocity(down * exitVelocity);
  }
  // Cleared again so no streak is drawn from the entrance to the exit.
  if (drop->trail) drop->trail->Clear();
}
