// A tower that would be dragged along a path; levels carry it, it does nothing.
#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"

class SceneObject;
class WaterSpawner;

class WaterTowerSplineMove : public Component {
 public:
  Ref<WaterSpawner> spawner;
  float dragThreshold = 0;
  float mouseSensitivity = 1;
  Ref<SceneObject> path;
};
