// A tower button that would switch the tower's kind of water; levels carry it, it does nothing.
#pragma once
#include <string>
#include <vector>

#include "gameplay/SpawnType.h"
#include "platform/Component.h"
#include "platform/Ref.h"

class WaterSpawner;

class WaterTowerChangeTypeButton : public Component {
 public:
  WaterType typeOfWater = WaterType::Clean;
  Ref<WaterSpawner> spawner;
  std::vector<std::string> typeOfWaterSprites;
};
