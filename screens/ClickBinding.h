// Ties a button of a screen template to an operation of the screen component above it, by the
// operation's name. Click listeners set up in code are not copied with an object, so a template carries
// its bindings as data and every copy wires its own when it is created. The listener is named after the
// operation, so the automation script's `click ClickNextLevel` finds the button.
#pragma once
#include <string>

#include "platform/Component.h"

class ClickBinding : public Component {
 public:
  std::string Operation;

  void Awake() override;
};
