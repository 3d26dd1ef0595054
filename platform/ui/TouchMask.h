// An input blocker: takes every pointer event that reaches it, so nothing below it (earlier canvases,
// earlier siblings, the touch surface) sees them. Full screen by default, whatever its rectangle; drawn
// as a plain rectangle of Color when that is not transparent (the dim behind a popup).
#pragma once
#include "platform/Signal.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UiGraphic.h"

class TouchMask : public UiGraphic, public PointerHandler {
 public:
  bool FullScreen = true;  // false: only its own rectangle blocks
  Signal<> OnClick;        // a tap on the blocker itself (close a popup by tapping outside it)

  TouchMask() { Color = ::Color::Clear(); }

  bool RaycastHit(const UiFrame& frame, Vec2 screen) const override;
  void Draw(const UiFrame& frame, float alpha) override;
  void OnPointerClick(const PointerEventData&) override { OnClick.Invoke(); }
};
