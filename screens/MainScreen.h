// The home screen: a tap anywhere starts play; its gear opens a slide-out panel with the sound and
// vibration toggles. Play starts as soon as the game controller does, so it is only seen before that.
#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/PointerHandler.h"

class Animator;
class AnimationEvent;
class SceneObject;

class MainScreen : public Component, public PointerHandler {
 public:
  Ref<SceneObject> Guide;
  Ref<Animator> SettingAnimator;  // states "Open" and "Close"
  Ref<AnimationEvent> SettingAnimEvent;
  bool NeedClickToStart = true;

  void Awake() override;
  void OnEnable() override { CloseSetting(); }
  void OnDisable() override { CloseSetting(); }
  void OnDestroy() override;

  void CloseSetting();
  void OnSettingAnimFinished();
  void ClickSetting();

  unsigned HandledPointerEvents() const override { return kDown; }
  void OnPointerDown(const PointerEventData& e) override;

  bool SettingClosed() const { return m_settingClose; }
  bool SettingAniming() const { return m_settingAniming; }

 private:
  bool m_settingClose = true;
  bool m_settingAniming = false;
};
