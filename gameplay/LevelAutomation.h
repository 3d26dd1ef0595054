// What the automation script sees of play: the controller's and the level's state in the dump, and the
// verb `hint`, which plays the current level's solution: each hint stroke in order, drawn as a drag
// along its path and released.
#pragma once
#include <vector>

#include "platform/Math.h"
#include "platform/ScriptTask.h"

class LevelAutomation {
 public:
  // Adds the dump keys; safe to call more than once. The verb is there from the start.
  static void Install();
  // Pointer down at the first point, moves along the path (`pixelsPerFrame` apart, one a frame), up at
  // the last; points are in the reference screen.
  static ScriptTask DragPath(std::vector<Vec2> points, float pixelsPerFrame);
  // The current level's hint strokes, in their order, in the reference screen.
  static std::vector<std::vector<Vec2>> HintStrokes();
};
