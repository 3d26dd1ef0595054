/*
 * Answers whether a blocker takes a screen point and paints its dim colour; FullScreen makes both
 * ignore the element's own frame.
 */
#include "platform/ui/TouchMask.h"

#include "platform/Input.h"
#include "platform/render/Renderer.h"

DOUSE_COMPONENT(TouchMask) {
  DescribeUiGraphic(t);
  t.Field("FullScreen", &TouchMask::FullScreen);
}

bool TouchMask::RaycastHit(const UiFrame& frame, Vec2 screen) const {
  if (!RaycastTarget) return false;
  return FullScreen || UiGraphic::RaycastHit(frame, screen);
}

void TouchMask::Draw(const UiFrame& frame, float alpha) {
  ::Color c = DrawColor(alpha);
  if (c.a <= 0.0f) return;
  if (FullScreen) {
    Renderer::Get().DrawRect({0, 0, kReferenceWidth, kReferenceHeight}, c);
    return;
  }
  // The canvas map flips y, so the mapped corners can arrive in either order; min and fabs restore
  // a positive rectangle.
  Vec2 a = frame.ToScreen.Apply({frame.Local.x, frame.Local.y});
  Vec2 b = frame.ToScreen.Apply({frame.Local.x + frame.Local.w, frame.Local.y + frame.Local.h});
  Renderer::Get().DrawRect({std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)}, c);
}
