/*
 * Treats the profile's VibratorEnable switch as the only state and keeps no copy of it. Awake and
 * OnEnable draw the picture from it, and a click inverts it and redraws, so a change made
 * elsewhere shows the next time the button is enabled.
 */
#include "device/VibratorButton.h"

#include "data/Game.h"
#include "data/User.h"
#include "platform/SceneObject.h"
#include "platform/TypeRegistry.h"
#include "platform/ui/Button.h"

DOUSE_COMPONENT(VibratorButton) {
  t.Field("img", &VibratorButton::img);
  t.Field("onSprite", &VibratorButton::onSprite);
  t.Field("offSprite", &VibratorButton::offSprite);
  t.Operation("ToggleVibrator", &VibratorButton::ToggleVibrator);
}

void VibratorButton::Awake() {
  UpdateVibratorButton();
  if (Button* button = Object()->GetComponent<Button>())
    button->OnClick.Add("ToggleVibrator", [this] { ToggleVibrator(); });
}

void VibratorButton::OnEnable() { UpdateVibratorButton(); }

void VibratorButton::UpdateVibratorButton() {
  if (UiImage* image = img.Get()) image->SetSprite(Game::User().VibratorEnable.Value() ? onSprite : offSprite);
}

void VibratorButton::ToggleVibrator() {
  // Held by reference so that SetValue changes the profile's own switch.
  BoolAttrValue& enable = Game::User().VibratorEnable;
  enable.SetValue(!enable.Value());
  UpdateVibratorButton();
}
