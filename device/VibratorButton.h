// The vibration toggle: shows and flips the profile's vibration switch. The scene object also carries a
// Button.
#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/UiImage.h"

class VibratorButton : public Component {
 public:
  Ref<UiImage> img;
  std::string onSprite, offSprite;

  void Awake() override;
  void OnEnable() override;

  void UpdateVibratorButton();
  void ToggleVibrator();
};
