// The settings popup on the top layer: the sound and vibration switches. While it is open game time
// stands still and the finger digs nothing.
#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"

class Animator;
class UiImage;

class SettingScreen : public Component {
 public:
  Ref<Animator> VibratorAnim;  // states "On" and "Off"
  Ref<Animator> SoundAnim;
  Ref<UiImage> VibratorImage;
  std::string VibratorOnSprite, VibratorOffSprite;
  Ref<UiImage> SoundImage;
  std::string SoundOnSprite, SoundOffSprite;

  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

  void UpdateVibratorButton();
  void UpdateSoundButton();
  void OnClickSoundButton();
  void OnClickVibratorButton();
  void ToggleSound();
  void ToggleVibrator();
  void OnClickClose();

 private:
  // Game time is held from the first start to the destruction: another screen that sets the time scale
  // to 1 meanwhile (a pause popup closing under it) does not set the game going under this one.
  bool m_holdsTime = false;
};
