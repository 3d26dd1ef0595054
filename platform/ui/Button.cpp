/*
 * Keeps a pressed flag from pointer events and turns it, together with IsInteractable, into a tint
 * or sprite on the target graphic. UpdateVisual derives the look from current state and also runs
 * in LateUpdate, so a change in a CanvasGroup above shows without notifying the button.
 */
#include "platform/ui/Button.h"

#include "platform/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiImage.h"

DOUSE_COMPONENT(Button) {
  t.Field("Interactable", &Button::Interactable);
  t.Field("Transition", &Button::Transition);
  t.Field("TargetGraphic", &Button::TargetGraphic);
  t.Field("NormalColor", &Button::NormalColor);
  t.Field("PressedColor", &Button::PressedColor);
  t.Field("DisabledColor", &Button::DisabledColor);
  t.Field("PressedSprite", &Button::PressedSprite);
  t.Field("DisabledSprite", &Button::DisabledSprite);
}

bool Button::IsInteractable() const {
  return Interactable && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(Object());
}

void Button::SetInteractable(bool on) {
  Interactable = on;
  if (!on) m_pressed = false;
  UpdateVisual();
}

void Button::OnPointerDown(const PointerEventData&) {
  if (!IsInteractable()) return;
  m_pressed = true;
  UpdateVisual();
}

void Button::OnPointerUp(const PointerEventData&) {
  // Not gated by IsInteractable, so a button blocked while held still lets go of its press.
  m_pressed = false;
  UpdateVisual();
}

void Button::OnPointerClick(const PointerEventData&) {
  // Checked again because the button may have been blocked since the down.
  if (!IsInteractable()) return;
  OnClick.Invoke();
}

void Button::Awake() {
  if (!TargetGraphic) TargetGraphic = Object()->GetComponent<UiGraphic>();
}

void Button::OnDisable() {
  m_pressed = false;
  // Leave the graphic as it looks normally, so a disabled button component does not freeze a tint.
  if (UiGraphic* g = Target()) {
    // Written directly because UpdateVisual would pick the disabled look here: IsInteractable
    // requires an enabled component.
    g->StateTint = ::Color::White();
    if (auto* img = dynamic_cast<UiImage*>(g)) img->OverrideSprite.clear();
  }
}

UiGraphic* Button::Target() const { return TargetGraphic.Get(); }

void Button::UpdateVisual() {
  UiGraphic* g = Target();
  if (!g) return;
  bool disabled = !IsInteractable();
  switch (Transition) {
    case ButtonTransition::None:
      break;
    case ButtonTransition::ColorTint:
      g->StateTint = disabled ? DisabledColor : (m_pressed ? PressedColor : NormalColor);
      break;
    case ButtonTransition::SpriteSwap:
      if (auto* img = dynamic_cast<UiImage*>(g))
        img->OverrideSprite = disabled ? DisabledSprite : (m_pressed ? PressedSprite : std::string());
      break;
  }
}
