/*
 * Starts play on a touch and runs the settings panel as a small state machine. One flag holds
 * which way the panel last went and the other whether it is still moving, and the animation event
 * clears the second.
 */
#include "screens/MainScreen.h"

#include "framework/AnimationEvent.h"
#include "gameplay/GamePlay.h"
#include "platform/SceneObject.h"
#include "platform/TypeRegistry.h"
#include "platform/anim/Animator.h"

DOUSE_COMPONENT(MainScreen) {
  t.Field("Guide", &MainScreen::Guide);
  t.Field("SettingAnimator", &MainScreen::SettingAnimator);
  t.Field("SettingAnimEvent", &MainScreen::SettingAnimEvent);
  t.Field("NeedClickToStart", &MainScreen::NeedClickToStart);
  t.Operation("ClickSetting", &MainScreen::ClickSetting);
}

void MainScreen::Awake() {
  if (SettingAnimEvent) SettingAnimEvent->onAnimFinished.Add(Delegate<>(this, &MainScreen::OnSettingAnimFinished));
}

void MainScreen::OnDestroy() {
  if (SettingAnimEvent)
    SettingAnimEvent->onAnimFinished.Remove(Delegate<>(this, &MainScreen::OnSettingAnimFinished));
}

void MainScreen::CloseSetting() {
  // Plays "Close" from its end, so the panel is shut at once with no slide and no finish event
  // needs to be awaited.
  if (SettingAnimator) SettingAnimator->Play("Close", 0, 1);
  m_settingClose = true;
  m_settingAniming = false;
}

void MainScreen::OnSettingAnimFinished() { m_settingAniming = false; }

void MainScreen::ClickSetting() {
  // Clicks during a slide are dropped, so the two animations never cut into each other.
  if (m_settingAniming) return;
  if (m_settingClose) {
    if (SettingAnimator) SettingAnimator->Play("Open");
    m_settingClose = false;
  } else {
    if (SettingAnimator) SettingAnimator->Play("Close");
    m_settingClose = true;
  }
  m_settingAniming = true;
}

void MainScreen::OnPointerDown(const PointerEventData&) {
  if (GamePlay* game = GamePlay::Instance()) game->Play();
}
