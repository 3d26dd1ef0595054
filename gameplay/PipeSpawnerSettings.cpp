/*
 * Registers a pipe's start settings and, when interacted with, tells the WaterPipe on the same
 * object to start emitting; without one, nothing happens.
 */
#include "gameplay/PipeSpawnerSettings.h"

#include "gameplay/WaterPipe.h"
#include "platform/SceneObject.h"
#include "platform/TypeRegistry.h"

DOUSE_COMPONENT(PipeSpawnerSettings) {
  t.Field<Ref<SceneObject>>("buttonAnimPosition", &PipeSpawnerSettings::buttonAnimPosition);
  t.Field("inputSpawnType", &PipeSpawnerSettings::inputSpawnType);
  t.Field("initSpeed", &PipeSpawnerSettings::initSpeed);
}

void PipeSpawnerSettings::Interact() {
  if (WaterPipe* pipe = Object()->GetComponent<WaterPipe>()) pipe->StartEmitWater(false);
}
