// What the tutorial catches touches with: clear and full-screen like the touch surface, except over the
// game screen's own buttons, which stay pressable under the tutorial (its second step points at the
// retry button).
#pragma once
#include "platform/ui/UiGraphic.h"

class GuideTouchCatcher : public UiGraphic {
 public:
  GuideTouchCatcher() { Color = ::Color::Clear(); }

  bool RaycastHit(const UiFrame& frame, Vec2 screen) const override;
};
