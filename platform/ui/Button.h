// A pressable element: a press is the pointer going down and coming up on it. Its state (normal, pressed,
// not interactable: itself, disabled, or under a non-interactable CanvasGroup) shows on its target graphic,
// by tint or by sprite. A button that is not interactable still takes the pointer (what is behind it gets
// nothing) but ignores it.
#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Signal.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UiGraphic.h"

enum class ButtonTransition { None = 0, ColorTint = 1, SpriteSwap = 2 };

class Button : public Component, public PointerHandler {
 public:
  bool Interactable = true;
  ButtonTransition Transition = ButtonTransition::ColorTint;
  Ref<UiGraphic> TargetGraphic;  // the graphic on this object when left empty
  ::Color NormalColor = ::Color::White();
  ::Color PressedColor{0.78f, 0.78f, 0.78f, 1};
  ::Color DisabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  std::string PressedSprite;   // SpriteSwap: shown while pressed / not interactable (empty: unchanged)
  std::string DisabledSprite;

  // Listeners are set up in code (they are not copied with the object). Name them after the handler
  // ("OnClickRetry") so the automation script can find the button by it.
  Signal<> OnClick;

  // Active, enabled, Interactable, and let through by every CanvasGroup above.
  bool IsInteractable() const;
  bool IsPressed() const { return m_pressed; }
  void SetInteractable(bool on);

  unsigned HandledPointerEvents() const override { return kDown | kUp | kClick; }
  void OnPointerDown(const PointerEventData&) override;
  void OnPointerUp(const PointerEventData&) override;
  void OnPointerClick(const PointerEventData&) override;

  void Awake() override;
  void OnEnable() override { UpdateVisual(); }
  void LateUpdate() override { UpdateVisual(); }
  void OnDisable() override;

 private:
  void UpdateVisual();
  UiGraphic* Target() const;
  bool m_pressed = false;
};
