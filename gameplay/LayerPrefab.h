// The root of a level instance. When the instance is built it gathers the level's pipes, counts its
// houses, numbers and hides its hints, orders dirt below rock, hides gems outside bonus levels and puts
// on the art set of the player's group. On each finger release it advances the hints and starts the pipes.
#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

class Hint;
class WaterPipe;

class LayerPrefab : public Component {
 public:
  std::vector<Ref<Hint>> hints;
  std::vector<Ref<WaterPipe>> WaterPipes;
  int FinishNum = 0;

  void Awake() override;

  void OnTap();
  void StartEmitWater();
  void ShowHints();
  void NotifyReset();
  void ResetTheme();
  void Setup() {}

  bool IsShowHint() const { return m_isShowHint; }
  int HintIdx() const { return m_hintIdx; }

 private:
  void ShowOnly(int index);

  bool m_isShowHint = false;
  int m_hintIdx = 0;
};
