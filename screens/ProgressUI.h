// The level and progress panel of the result screens: the level just played and the next one, a bar of
// how far the player got, and a line for a finished or an unfinished level.
#pragma once
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

class UiImage;
class UiText;

class ProgressUI : public Component {
 public:
  Ref<UiText> CurrLevelNum1, CurrLevelNum2;
  Ref<UiText> NextLevelNum1, NextLevelNum2;
  Ref<UiImage> ProgressBar;
  Vec2 ProgressBarRange{0, 1};  // fill amounts for progress 0 and progress 1
  Ref<UiText> CompletedText;
  Ref<UiText> CleardText;

  void SetLevel(int lv);
  void SetProgresss(float p);
  // The played level, its progress and the line: "Level {0} cleared!" or "{0}% completed".
  void RefreshResultUI(bool succ);
};
