#include "gameplay/GameplayDump.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "gameplay/GamePlay.h"
#include "gameplay/LayerPrefab.h"
#include "gameplay/OnFireFinish.h"
#include "gameplay/PipeSpawnerSettings.h"
#include "gameplay/WaterPipe.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/water/WaterSystem.h"

namespace {
void Dump(nlohmann::json& j) {
  nlohmann::json houses = nlohmann::json::array(), pipes = nlohmann::json::array();
  GamePlay* game = GamePlay::Instance();
  if (game && game->Level) {
    SceneObject* level = game->Level->Object();
    Camera* camera = game->GameCamera ? game->GameCamera.Get() : Camera::Main();
    for (OnFireFinish* h : level->GetComponentsInChildren<OnFireFinish>()) {
      // Where a script taps the house: its centre on the reference screen.
      Vec3 p = h->Object()->Position();
      Vec2 s = camera ? camera->WorldToScreenPoint(Vec2{p.x, p.y}) : Vec2{0, 0};
      houses.push_back({{"name", h->Object()->Name()}, {"water", h->Water()}, {"need", h->waterToPutOutFire},
                        {"out", h->IsFirPutOut()}, {"screen", {std::round(s.x), std::round(s.y)}}});
    }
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
