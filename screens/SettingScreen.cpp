/*
 * Runs the settings popup: it stops game time while it is open and lets the player switch sound
 * and vibration. Start stops time and tells GamePlay, and OnDestroy undoes both. The stored user
 * settings decide what is shown: a click changes the setting first, then the sprite and the switch
 * clip are chosen from the new value. For sound, the master volume is kept in line as well.
 */
#include "screens/SettingScreen.h"

#include "analytics/GAWrapper.h"
#include "data/Game.h"
#include "data/User.h"
#include "gameplay/GamePlay.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/TypeRegistry.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioListener.h"
#include "platform/ui/UiImage.h"

// The operation names are what ScreenBuilder passes to Bind. m_holdsTime is not registered, as it
// is the running state of one open screen.
DOUSE_COMPONENT(SettingScreen) {
  t.Field("VibratorAnim", &SettingScreen::VibratorAnim);
  t.Field("SoundAnim", &SettingScreen::SoundAnim);
  t.Field("VibratorImage", &SettingScreen::VibratorImage);
  t.Field("VibratorOnSprite", &SettingScreen::VibratorOnSprite);
  t.Field("VibratorOffSprite", &SettingScreen::VibratorOffSprite);
  t.Field("SoundImage", &SettingScreen::SoundImage);
  t.Field("SoundOnSprite", &SettingScreen::SoundOnSprite);
  t.Field("SoundOffSprite", &SettingScreen::SoundOffSprite);
  t.Operation("OnClickSoundButton", &SettingScreen::OnClickSoundButton);
  t.Operation("OnClickVibratorButton", &SettingScreen::OnClickVibratorButton);
  t.Operation("OnClickClose", &SettingScreen::OnClickClose);
}

namespace {
const char* SwitchState(bool on) { return on ? "On" : "Off"; }
}  // namespace

namespace {
// Hold and Release must use the same key, or the hold would outlast the screen.
constexpr const char* kSettingsHold = "SettingScreen";
}  // namespace

void SettingScreen::Start() {
  Time::SetTimeScale(0);
  Time::Hold(kSettingsHold);
  m_holdsTime = true;
  if (GamePlay* game = GamePlay::Instance()) game->OnOpenSettingScreen();
}

void SettingScreen::OnDestroy() {
  // Without a Start there is no hold to give back.
  if (m_holdsTime) Time::Release(kSettingsHold);
  m_holdsTime = false;
  Time::SetTimeScale(1);
  if (GamePlay* game = GamePlay::Instance()) game->OnCloseSettingScreen();
}

void SettingScreen::OnEnable() {
  UpdateVibratorButton();
  UpdateSoundButton();
  User& user = Game::User();
  // The switches show where they stand at once, without their clips.
  if (VibratorAnim) VibratorAnim->Play(SwitchState(user.VibratorEnable.Value()), 0, 1);
  if (SoundAnim) SoundAnim->Play(SwitchState(user.SoundEnable.Value()), 0, 1);
}

void SettingScreen::UpdateVibratorButton() {
  if (VibratorImage)
    VibratorImage->SetSprite(Game::User().VibratorEnable.Value() ? VibratorOnSprite : VibratorOffSprite);
}

void SettingScreen::UpdateSoundButton() {
  bool on = Game::User().SoundEnable.Value();
  // This also runs from OnEnable, so the volume is 0 or 1 before the first click reaches
  // ToggleSound.
  AudioListener::SetVolume(on ? 1.0f : 0.0f);
  if (SoundImage) SoundImage->SetSprite(on ? SoundOnSprite : SoundOffSprite);
}

void SettingScreen::OnClickSoundButton() {
  ToggleSound();
  if (SoundAnim) SoundAnim->Play(SwitchState(Game::User().SoundEnable.Value()));
}

void SettingScreen::OnClickVibratorButton() {
  ToggleVibrator();
  if (VibratorAnim) VibratorAnim->Play(SwitchState(Game::User().VibratorEnable.Value()));
}

void SettingScreen::ToggleSound() {
  // The master volume is the switch's state; a volume set elsewhere to something between leaves the
  // stored setting alone, and the button then puts the volume back in line with it.
  User& user = Game::User();
  // At volume 0.5 with sound stored as on, neither branch runs and UpdateSoundButton raises the
  // volume to 1; the next click then turns it off.
  float volume = AudioListener::Volume();
  if (volume == 0.0f) {
    AudioListener::SetVolume(1);
    user.SoundEnable.SetValue(true);
  } else if (volume == 1.0f) {
    AudioListener::SetVolume(0);
    user.SoundEnable.SetValue(false);
  }
  UpdateSoundButton();
  if (GAWrapper* w = GAWrapper::Instance()) w->DE_Sound();
}

void SettingScreen::ToggleVibrator() {
  User& user = Game::User();
  // Vibration has no second state to compare with, so the stored value is simply reversed.
  user.VibratorEnable.SetValue(!user.VibratorEnable.Value());
  UpdateVibratorButton();
  if (GAWrapper* w = GAWrapper::Instance()) w->DE_Vibrate();
}

void SettingScreen::OnClickClose() { SceneObject::Destroy(Object()); }
