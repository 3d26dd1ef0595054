// The whole game scene as the binary builds it, over the shipped Resources, in a fresh engine.
#pragma once
#include "GameFixture.h"
#include "app/game/GameModule.h"
#include "data/AttrName.h"
#include "gameplay/GamePlay.h"
#include "platform/anim/AnimModule.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/UiModule.h"
#include "platform/water/WaterSystem.h"
#include "screens/UIManager.h"

class ScreensFixture : public GameFixture {
 protected:
  void TearDown() override {
    GameFixture::TearDown();
    WaterSystem::Uninstall();
    PhysicsWorld::Uninstall();
    UiModule::Uninstall();
    AnimModule::Uninstall();
  }
  // The scene with the player in group 0 A, 1 B or 2 C, a frame in: play has started.
  GamePlay* StartGame(int group, int levelNum = 1) {
    PrefStore::SetInt(AttrName::ABLevel, group);
    PrefStore::SetInt(AttrName::LevelNum, levelNum);
    GameModule::BuildScene();
    Frames(1);
    return GamePlay::Instance();
  }
  static UIManager* Ui() { return UIManager::Instance(); }
  static SceneObject* Popup() { return Ui()->Popup.Get(); }
};
