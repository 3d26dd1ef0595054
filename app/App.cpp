/*
 * Fills the run loop's settings, handing over the scene builder uncalled.
 */
#include "app/App.h"

#include "app/game/GameModule.h"

RunProgram App::Program() {
  RunProgram p;
  p.name = "douse";
  p.keepsData = true;
  p.buildScene = GameModule::BuildScene;
  return p;
}
