// The level pieces in the automation dump: "houses" (each with "water", "need", "out"), "pipes" (each
// with "pouring" and "type") in scene order, and "particles", the water particles in play.
#pragma once

class GameplayDump {
 public:
  static void Install();
};
