// What the automation script sees of play: the controller's and the level's state in the dump, and the
// verbs that play levels:
//   hint          plays the current level's solution (below)
//   level N       makes N the stored level number and builds that level now, as a retry would
//   waitwin S     lets frames run until the level is won, at most S seconds of game time
//
// A level's solution is the map property `solution`: one step a line, `#` starts a comment.
//   stroke N      drag along hint stroke N (1 is the first in the hints' order) and release
//   wait S        let S seconds of game time pass
//   hold NAME S   press on the level object NAME (a path of names below the level root, "Tower/Button"),
//                 keep the finger there for S seconds, release
//   drag X1 Y1 X2 Y2 S   a drag in map pixels (the reference screen) over S seconds
// Without the property the solution is every hint stroke in order.
#pragma once
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/ScriptTask.h"

struct SolutionStep {
  enum class Kind { Stroke, Wait, Hold, Drag };
  Kind kind = Kind::Wait;
  int stroke = 0;        // Stroke: 0-based
  float seconds = 0;     // Wait, Hold, Drag
  std::string target;    // Hold
  Vec2 from, to;         // Drag
};

class LevelAutomation {
 public:
  // Adds the dump keys; safe to call more than once. The verbs are there from the start.
  static void Install();
  // Pointer down at the first point, moves along the path (`pixelsPerFrame` apart, one a frame), up at
  // the last; points are in the reference screen.
  static ScriptTask DragPath(std::vector<Vec2> points, float pixelsPerFrame);
  // The current level's hint strokes, in their order, in the reference screen.
  static std::vector<std::vector<Vec2>> HintStrokes();
  // Reads a `solution` text for a level of `strokes` hint strokes; an empty text gives every stroke in
  // order. Throws std::invalid_argument "line N: ..." on a bad step.
  static std::vector<SolutionStep> ParseSolution(const std::string& text, int strokes);
  // The `solution` property of the current level's map, empty when it has none.
  static std::string CurrentSolutionText();
  // The current level's solution as steps; throws std::invalid_argument "line N: ..." on a bad step.
  static std::vector<SolutionStep> CurrentSolution();
  // Plays solution steps on the current level; throws std::invalid_argument when a hold names no object.
  // Ends early when the level is gone.
  static ScriptTask PlaySteps(std::vector<SolutionStep> steps);
};
