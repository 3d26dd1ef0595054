// The game's side of start-up: builds the one scene with its long-lived components.
#pragma once

class GameModule {
 public:
  static void BuildScene();
};
