// The sound toggle: shows whether the game is heard and mutes or unmutes it through the listener volume,
// keeping the profile's sound switch in step. The scene object also carries a Button.
#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/UiImage.h"

class SoundButton : public Component {
 public:
  Ref<UiImage> img;
  std::string onSprite, offSprite;

  void Start() override;
  void OnEnable() override;

  // Listener volume and picture from the profile's sound switch.
  void UpdateSoundButton();
  // Flips by what is heard now (the listener volume), not by the stored switch.
  void ToggleSound();
};
