// Keeps a right-anchored rectangle clear of the notch on tall notched screens.
#pragma once
#include "platform/Component.h"

class UIRectLayout : public Component {
 public:
  void Awake() override;
};
