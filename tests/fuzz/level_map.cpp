// A level template drawn in Tiled (Resources/Level/Maps/*.tmj): either it is refused with one
// ResourceLoadError, or it builds, goes into the scene and plays a few frames of physics.
#include "FuzzInput.h"
#include "gameplay/LevelMap.h"
#include "platform/Engine.h"
#include "platform/Prefab.h"
#include "platform/PrefStore.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    fuzz::QuietLog();
    Resources::SetRoot(std::string(DOUSE_SOURCE_DIR) + "/Resources");
    PrefStore::OpenInMemory();
    return true;
  }();
  (void)ready;
  fuzz::QuietLog();
  std::unique_ptr<SceneObject> level;
  try {
    level = LevelMap::Build(Resources::ParseJson(fuzz::Text(data, size), "Level/Maps/fuzz.tmj"),
                            "Resources/Level/Maps/fuzz.tmj", "fuzz");
  } catch (const ResourceLoadError&) {
    return 0;
  }
  Engine::Get().Reset();
  Time::SetTimeScale(1);
  Prefab::Instantiate(*level);
  for (int i = 0; i < 3; i++) Engine::Get().Frame(Engine::kHeadlessStep);
  Engine::Get().Reset();
  return 0;
}
