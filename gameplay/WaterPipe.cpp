#include "gameplay/WaterPipe.h"

#include "gameplay/GamePlay.h"
#include "gameplay/PipeSpawnerSettings.h"
#include "gameplay/WaterDrop.h"
#include "platform/TypeRegistry.h"
#include "platform/water/WaterSpawner.h"

DOUSE_COMPONENT(WaterPipe) {
  t.Field("SpawnerSettings", &WaterPipe::SpawnerSettings);
  t.Field("WaterSpawner", &WaterPipe::WaterSpawner);
  t.Field("LifeTime", &WaterPipe::LifeTime);
  t.Operation("StopEmitWater", &WaterPipe::StopEmitWater);
}

void WaterPipe::Awake() {
  // Every drop of a pipe can travel through pipe entrances.
  if (WaterSpawner) WaterSpawner->OnParticleEmitted = [](WaterParticle* p) { WaterDrop::Attach(p); };
}

void WaterPipe::Start() {
  if (WaterSpawner) WaterSpawner->OnParticleCollisionEnter = [](WaterParticle*, SceneObject*) {};
  ApplySettings();
}

void WaterPipe::ApplySettings() {
  if (!WaterSpawner) return;
  WaterSpawner->LifeTime = LifeTime;
  if (SpawnerSettings) WaterSpawner->InitSpeed = SpawnerSettings->initSpeed;
}

void WaterPipe::StartEmitWater(bool force) {
  if (!force && SpawnerSettings && SpawnerSettings->inputSpawnType == SpawnType::Hold) return;
  if (m_isStartEmit) return;
  if (!WaterSpawner) return;
  // A release in the same frame the level was built comes before this pipe's first start.
  if (!Started()) ApplySettings();
  m_isStartEmit = true;
  // A lost level stands still (water still in flight may push a level button): the pipe pours when
  // play goes on.
  if (GamePlay* game = GamePlay::Instance(); game && game->LevelFailed()) {
    game->PourWhenPlayGoesOn(WaterSpawner.Get(), WaterSpawner->DefaultCount);
    return;
  }
  WaterSpawner->Start();
}

void WaterPipe::StopEmitWater() {
  m_isStartEmit = false;
  if (WaterSpawner) WaterSpawner->Stop();
}
