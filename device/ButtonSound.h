// Plays the button sound when the button on its scene object is pressed. Every button of the interface
// carries one.
#pragma once
#include "platform/Component.h"

class ButtonSound : public Component {
 public:
  void Awake() override;
};
