// The score panel of the result screens: the level's score, and the best score or a new-record badge.
#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"

class SceneObject;
class UiText;

class ResultScoreUI : public Component {
 public:
  Ref<UiText> ScoreText;
  Ref<SceneObject> NewRecord;
  Ref<UiText> BestScoreText;

  void Refresh();
};
