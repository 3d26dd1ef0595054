// A service with nothing to keep yet; the locator hands it out and the game controller asks for it once.
#pragma once
#include "framework/Singleton.h"

class LevelManager {
 public:
  void Init() {}

 private:
  friend class Singleton<LevelManager>;
  LevelManager() = default;
};
