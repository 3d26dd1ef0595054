#include "gameplay/GameplayDump.h"

#include <nlohmann/json.hpp>

#include "gameplay/GamePlay.h"
#include "gameplay/LayerPrefab.h"
#include "gameplay/OnFireFinish.h"
#include "gameplay/PipeSpawnerSettings.h"
#include "gameplay/WaterPipe.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/water/WaterSystem.h"

namespace {
void Dump(nlohmann::json& j) {
  nlohmann::json houses = nlohmann::json::array(), pipes = nlohmann::json::array();
  GamePlay* game = GamePlay::Instance();
  if (game && game->Level) {
    SceneObject* level = game->Level->Object();
    for (OnFireFinish* h : level->GetComponentsInChildren<OnFireFinish>())
      houses.push_back({{"name", h->Object()->Name()}, {"water", h->Water()}, {"need", h->waterToPutOutFire},
                        {"out", h->IsFirPutOut()}});
    for (WaterPipe* p : level->GetComponentsInChildren<WaterPipe>()) {
      SpawnType type = p->SpawnerSettings ? p->SpawnerSettings->inputSpawnType : SpawnType::Tap;
      pipes.push_back({{"name", p->Object()->Name()}, {"pouring", p->IsStartEmit()}, {"type", SpawnTypeName(type)}});
    }
  }
  j["houses"] = houses;
  j["pipes"] = pipes;
  WaterSystem* water = WaterSystem::Get();
  j["particles"] = water ? water->ActiveCount() : 0;
}
}  // namespace

void GameplayDump::Install() {
  static bool done = false;
  if (done) return;
  done = true;
  Engine::Get().AddDumpProvider(Dump);
}
