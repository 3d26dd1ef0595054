// Makes a water spawner's fill colour pulse: its alpha sweeps up and down between about 0 and 1, a
// hundredth a frame.
#pragma once
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

class WaterSpawner;

class AlphaChannelPicker : public Component {
 public:
  Ref<WaterSpawner> WSpawner;
  ::Color color;  // the last colour written
  int wise = 1;   // +1 while the alpha rises, -1 while it falls

  void Update() override;
};
