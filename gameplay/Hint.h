// One stroke of a level's solution: the hint object runs along its drawn path and its trail draws the
// stroke behind it, with its number beside it.
#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"

class PathFollower;
class TrailRenderer;
class WorldText;

class Hint : public Component {
 public:
  int Num = 0;  // order in the level; renumbered 1, 2, 3 ... when the level is built
  Ref<TrailRenderer> Trail;
  Ref<PathFollower> Follower;
  Ref<WorldText> NumText;

  // The stroke has been drawn to its end.
  bool IsEnd() const;
  // Shows the hint and starts its stroke again from the beginning.
  void Show();

  void Update() override;
};
