// Trivial ways of playing a level, for the difficulty check: a level that one of them wins asks no
// thought of the player. The script verb `strategy NAME` plays one on the current level:
//   tap        one tap where there is nothing to dig (it starts the pipes)
//   vertical   one straight cut from every pipe down to the bottom of the play area
//   direct     one straight cut from every pipe to every house
//   partial    the level's own solution with its last stroke left out
#pragma once
#include <string>
#include <vector>

#include "platform/Math.h"

class LevelStrategies {
 public:
  static const std::vector<std::string>& Names();
  // The strokes of a strategy other than `partial` on the current level, in the reference screen.
  static std::vector<std::vector<Vec2>> Strokes(const std::string& name);
};
