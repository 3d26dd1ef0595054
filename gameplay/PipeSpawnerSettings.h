// A pipe's start rule and speed. A level button can trigger it: the pipe beside it then starts (a Hold
// pipe does not; only its tower does).
#pragma once
#include "gameplay/InteractableObject.h"
#include "gameplay/SpawnType.h"

class PipeSpawnerSettings : public InteractableObject {
 public:
  SpawnType inputSpawnType = SpawnType::Tap;
  float initSpeed = 3.0f;  // world units per second, handed to the spawner

  void Interact() override;
};
