#include "gameplay/GameplayDump.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "gameplay/GamePlay.h"
#include "gameplay/LayerPrefab.h"
#include "gameplay/OnFireFinish.h"
#include "gameplay/PipeSpawnerSettings.h"
#include "gameplay/WaterPipe.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/water/WaterParticle.h"
#include "platform/render/Camera.h"
#include "platform/water/WaterSystem.h"

namespace {
// Where every particle is, to a thousandth of a unit, as one 64-bit FNV-1a hash in hex: two runs that
// agree on it put the water in the same places. Sorted first, so only the positions count, not the
// order the water system keeps its particles in.
std::string WaterDigest(const WaterSystem* water) {
  std::vector<std::pair<long long, long long>> at;
  if (water)
    for (const WaterParticle* p : water->Particles()) {
      Vec2 pos = p->Position();
      at.emplace_back(std::llround(double(pos.x) * 1000.0), std::llround(double(pos.y) * 1000.0));
    }
  std::sort(at.begin(), at.end());
  uint64_t h = 14695981039346656037ull;
  auto mix = [&h](long long v) {
    for (int i = 0; i < 8; i++) {
      h ^= uint64_t(v >> (8 * i)) & 0xffu;
      h *= 1099511628211ull;
    }
  };
  for (const auto& [x, y] : at) {
    mix(x);
    mix(y);
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

void DumpGameplay(nlohmann::json& j) {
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
  j["waterDigest"] = WaterDigest(water);
}
}  // namespace

void GameplayDump::Install() {
  static bool done = false;
  if (done) return;
  done = true;
  Engine::Get().AddDumpProvider(DumpGameplay);
}
