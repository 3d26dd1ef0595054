/*
 * Gives the rest of the game its shared services by reference, filling a static cache on the first
 * request. The profile also registers itself with the automation dump.
 */
#include "data/Game.h"

#include "data/LevelManager.h"
#include "data/User.h"
#include "economy/SkinManager.h"
#include "framework/EventManager.h"
#include "framework/Singleton.h"
#include "platform/Engine.h"

namespace {
template <class T>
T& Locate(std::shared_ptr<T>& cache) {
  if (!cache) {
    Singleton<T>::Create();
    cache = Singleton<T>::Shared();
  }
  return *cache;
}

// The automation dump shows the stored coins and level number once the profile exists.
void AddProfileDump() {
  static bool added = false;
  if (added) return;
  added = true;
  Engine::Get().AddDumpProvider([](nlohmann::json& j) {
    if (::User* u = Game::UserIfCreated()) {
      j["Coins"] = u->Coins.Value();
      j["LevelNum"] = u->LevelNum();
    }
  });
}
}  // namespace

::User& Game::User() {
  // An empty cache also occurs after Reset, so AddProfileDump keeps its own flag against adding a
  // second provider.
  if (!user) AddProfileDump();
  return Locate(user);
}
::SkinManager& Game::SkinManager() { return Locate(skinManager); }
::LevelManager& Game::LevelManager() { return Locate(levelManager); }
::EventManager& Game::EventManager() { return Locate(eventManager); }

// Drops the pointers held here without touching the Singleton holders; the next accessor call runs
// Create and Shared again.
void Game::Reset() {
  s_isAnalysisInited = false;
  s_isAdsInited = false;
  levelManager.reset();
  skinManager.reset();
  user.reset();
  eventManager.reset();
}
