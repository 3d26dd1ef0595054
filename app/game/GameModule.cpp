#include "app/game/GameModule.h"

#include "platform/SceneObject.h"

void GameModule::BuildScene() {
  // The scene's long-lived components arrive with the game spine; until then the scene holds its root.
  SceneObject::Create("Game")->SetSurvivesSceneLoad();
}
