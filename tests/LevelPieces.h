// Level pieces on a running game: the controller started on the shipped data, its level replaced by a
// small map of the test's own, with physics and water installed. Map helpers write Tiled objects.
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameFixture.h"
#include "data/AttrName.h"
#include "gameplay/GamePlay.h"
#include "gameplay/LayerPrefab.h"
#include "gameplay/LevelMap.h"
#include "platform/Prefab.h"
#include "platform/anim/AnimModule.h"
#include "platform/SceneObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/ui/PointerHandler.h"
#include "platform/water/WaterParticle.h"
#include "platform/water/WaterSystem.h"
#include "screens/UIManager.h"

namespace pieces {
using nlohmann::json;

inline json Prop(const char* name, const char* type, json value) {
  return {{"name", name}, {"type", type}, {"value", value}};
}

// Lists are taken as vectors: a braced list of one json is an array of one on every compiler (as a json
// parameter, clang reads {x} as x itself).
inline json Obj(int id, const char* name, const char* type, float x, float y, float w, float h,
                std::vector<json> props = {}) {
  return {{"id", id}, {"name", name}, {"type", type}, {"x", x}, {"y", y}, {"width", w},
          {"height", h}, {"rotation", 0}, {"visible", true}, {"properties", props}};
}

inline json Point(int id, const char* name, const char* type, float x, float y, std::vector<json> props = {}) {
  json o = Obj(id, name, type, x, y, 0, 0, props);
  o["point"] = true;
  return o;
}

inline json Polyline(int id, const char* name, const char* type, float x, float y,
                     std::initializer_list<std::pair<float, float>> pts, std::vector<json> props = {}) {
  json o = Obj(id, name, type, x, y, 0, 0, props);
  o["polyline"] = json::array();
  for (auto& p : pts) o["polyline"].push_back({{"x", p.first}, {"y", p.second}});
  return o;
}

inline json House(int id, const char* name, float x, float y, int need) {
  return Obj(id, name, "House", x, y, 200, 200, {Prop("waterToPutOutFire", "int", need)});
}

inline json Pipe(int id, const char* name, float x, float y, const char* rule, int count = 100) {
  return Point(id, name, "WaterPipe", x, y, {Prop("inputSpawnType", "string", rule), Prop("Count", "int", count)});
}

inline json Map(std::vector<json> objects) {
  return {{"type", "map"}, {"orientation", "orthogonal"}, {"infinite", false}, {"width", 27}, {"height", 48},
          {"tilewidth", 40}, {"tileheight", 40},
          {"layers", {{{"type", "objectgroup"}, {"name", "pieces"}, {"objects", objects}}}}};
}
}  // namespace pieces

class LevelPieces : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    LevelMap::ClearCache();
    WaterSystem::Install();
    AnimModule::Install();
    PrefStore::SetInt(AttrName::ABLevel, 1);
    SceneObject::Create("GAWrapper")->AddComponent<GAWrapper>();
    SceneObject::Create("UIManager")->AddComponent<UIManager>()->Popup = SceneObject::Create("Popup");
    SceneObject::Create("Camera")->AddComponent<Camera>();
    SceneObject* host = SceneObject::Create("GamePlay");
    host->SetActive(false);
    m_game = host->AddComponent<GamePlay>();
    m_game->ThemeConfig = ThemeConfig::Load();
    m_game->SkinConfig = SkinConfig::Load();
    host->SetActive(true);
    Frames(1);
  }
  void TearDown() override {
    GameFixture::TearDown();
    AnimModule::Uninstall();
    WaterSystem::Uninstall();
    PhysicsWorld::Uninstall();
    LevelMap::ClearCache();
  }

  // The map becomes the level being played, started.
  LayerPrefab* Play(const nlohmann::json& map) {
    if (m_game->Level) SceneObject::Destroy(m_game->Level->Object());
    m_templ = LevelMap::Build(map, "test.tmj", "test");
    m_game->Level = Prefab::Instantiate(*m_templ, nullptr)->GetComponent<LayerPrefab>();
    Frames(1);
    return m_game->Level.Get();
  }
  SceneObject* Find(const std::string& path) const { return m_game->Level->Object()->Find(path); }
  template <class T>
  T* Get(const std::string& path) const {
    SceneObject* o = Find(path);
    return o ? o->GetComponent<T>() : nullptr;
  }

  // A particle in play at a world point.
  static WaterParticle* Drop(Vec2 at) {
    WaterParticle* p = WaterSystem::Install()->Acquire();
    p->LifeTime = 0;
    p->Object()->SetPosition({at.x, at.y, 0});
    p->Object()->SetActive(true);
    return p;
  }

  GamePlay* m_game = nullptr;
  std::unique_ptr<SceneObject> m_templ;
};
