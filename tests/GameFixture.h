// A fresh engine plus a fresh game side: no cached services, no analytics file, the source tree's
// Resources, and a scratch data folder for the tests that need real files.
#pragma once
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "EngineFixture.h"
#include "ScratchDir.h"
#include "analytics/GAWrapper.h"
#include "data/Game.h"
#include "data/LevelManager.h"
#include "data/User.h"
#include "economy/SkinManager.h"
#include "framework/EventManager.h"
#include "framework/Singleton.h"
#include "platform/Resources.h"
#include "platform/analytics/AnalyticsSdk.h"

class GameFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    ResetGame();
    m_oldRoot = Resources::Root();
    Resources::SetRoot(std::string(DOUSE_SOURCE_DIR) + "/Resources");
  }
  void TearDown() override {
    EngineFixture::TearDown();
    ResetGame();
    Resources::SetRoot(m_oldRoot);
    PrefStore::OpenInMemory();
  }
  static void ResetGame() {
    Game::Reset();
    Singleton<User>::Destroy();
    Singleton<SkinManager>::Destroy();
    Singleton<LevelManager>::Destroy();
    Singleton<EventManager>::Destroy();
    GAWrapper::ResetForTests();
    AnalyticsSdk::Close();
  }

  std::string m_oldRoot;
};
