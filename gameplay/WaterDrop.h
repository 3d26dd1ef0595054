// The game's side of a water particle that can travel through pipes. The particle component is the
// drop's body: it carries the position and velocity the solver works with.
#pragma once
#include <vector>

#include "gameplay/SpawnType.h"
#include "platform/Component.h"
#include "platform/Ref.h"

class Collider;
class SpriteRenderer;
class TrailRenderer;
class WaterParticle;

class WaterDrop : public Component {
 public:
  WaterType waterType = WaterType::Clean;
  Ref<SpriteRenderer> spriteRenderer;
  Ref<TrailRenderer> trail;  // may be empty: metaball water draws no streaks
  Ref<Collider> collier;
  Ref<WaterParticle> rb;
  std::vector<Ref<WaterDrop>> dropsInCollision;

  // The drop of a particle, added on the first emission of its pooled object.
  static WaterDrop* Attach(WaterParticle* particle);
};
