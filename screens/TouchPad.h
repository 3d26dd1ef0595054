// The full-screen touch surface under the screens: carries the finger to the game controller, and to the
// drag stamp that digs with it.
#pragma once
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UiGraphic.h"

class TouchPad : public UiGraphic, public PointerHandler {
 public:
  TouchPad() { Color = ::Color::Clear(); }

  unsigned HandledPointerEvents() const override { return kDown | kUp | kBeginDrag | kDrag | kEndDrag; }
  bool RaycastHit(const UiFrame&, Vec2) const override { return true; }
  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
};
