/*
 * Keeps the profile's SoundEnable switch, the listener volume and the button picture in agreement.
 * Start and OnEnable set volume and picture from the switch; a click changes volume and switch,
 * then runs the same refresh.
 */
#include "device/SoundButton.h"

#include "data/Game.h"
#include "data/User.h"
#include "platform/SceneObject.h"
#include "platform/TypeRegistry.h"
#include "platform/audio/AudioListener.h"
#include "platform/ui/Button.h"

DOUSE_COMPONENT(SoundButton) {
  t.Field("img", &SoundButton::img);
  t.Field("onSprite", &SoundButton::onSprite);
  t.Field("offSprite", &SoundButton::offSprite);
  t.Operation("ToggleSound", &SoundButton::ToggleSound);
}

void SoundButton::Start() {
  UpdateSoundButton();
  if (Button* button = Object()->GetComponent<Button>()) button->OnClick.Add("ToggleSound", [this] { ToggleSound(); });
}

void SoundButton::OnEnable() { UpdateSoundButton(); }

void SoundButton::UpdateSoundButton() {
  bool on = Game::User().SoundEnable.Value();
  AudioListener::SetVolume(on ? 1.0f : 0.0f);
  if (UiImage* image = img.Get()) image->SetSprite(on ? onSprite : offSprite);
}

void SoundButton::ToggleSound() {
  float volume = AudioListener::Volume();
  // Exact comparison works because this class sets only 0 and 1. At a volume in between neither
  // branch runs, and the refresh below reapplies the stored switch.
  if (volume == 0.0f) {
    AudioListener::SetVolume(1);
    Game::User().SoundEnable.SetValue(true);
  } else if (volume == 1.0f) {
    AudioListener::SetVolume(0);
    Game::User().SoundEnable.SetValue(false);
  }
  UpdateSoundButton();
}
