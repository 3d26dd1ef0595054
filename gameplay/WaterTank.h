// A tank of water as level pieces describe one. None of its settings is read while playing.
#pragma once
#include "gameplay/SpawnType.h"
#include "platform/Component.h"
#include "platform/Ref.h"

class WaterSpawner;

class WaterTank : public Component {
 public:
  float sizeMin = 0.1f;
  float sizeMax = 0.2f;
  float spawnSize = 1.0f;
  int tankWaterToSpawn = 0;
  WaterType waterType = WaterType::Clean;
  Ref<WaterSpawner> spawner;

  // An authoring aid, never called while playing. Our spawners have one look (metaball water), so there
  // is no render style to set.
  void Edit() {}
};
