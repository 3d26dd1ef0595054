// Where water carried by a pipe entrance comes out: at exitPoint, along its local down, at exitVelocity.
#pragma once
#include "gameplay/SpawnType.h"
#include "platform/Component.h"
#include "platform/Ref.h"

class SceneObject;
class WaterDrop;

class PipeExitPoint : public Component {
 public:
  bool isConvertor = false;
  WaterType exitWaterType = WaterType::Clean;
  float exitVelocity = 4.0f;
  Ref<SceneObject> exitPoint;  // its own object when empty

  void Exit(WaterDrop* drop);
};
