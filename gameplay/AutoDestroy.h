// Removes its scene object `delay` seconds of game time after it starts (held while time stands still).
#pragma once
#include "platform/Component.h"
#include "platform/Routine.h"

class AutoDestroy : public Component {
 public:
  float delay = 0.3f;

  void Start() override;

 private:
  Routine DestroyLater();
};
