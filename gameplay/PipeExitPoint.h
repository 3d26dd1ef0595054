// Where water carried by a pipe entrance comes out: at exitPoint, along its local down, at exitVelocity.
// Drops that arrive together do not share a point: each takes the first free place in the mouth, across
// it and then further back up the pipe, so the water leaves as a stream and never bursts apart.
#pragma once
#include "gameplay/SpawnType.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

class SceneObject;
class WaterDrop;
class WaterParticle;

class PipeExitPoint : public Component {
 public:
  bool isConvertor = false;
  WaterType exitWaterType = WaterType::Clean;
  float exitVelocity = 4.0f;
  Ref<SceneObject> exitPoint;  // its own object when empty

  void Exit(WaterDrop* drop);

  static constexpr int kMouthPlaces = 3;   // places across the mouth
  static constexpr int kPipeDepth = 48;    // rows of places back up the pipe before drops may touch

 private:
  Vec2 FreePlace(const WaterParticle* body, Vec2 mouth, Vec2 down) const;
};
