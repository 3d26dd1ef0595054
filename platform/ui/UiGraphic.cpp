/*
 * Hit-tests by undoing the element's screen map, so an element scaled to zero can never be hit.
 */
#include "platform/ui/UiGraphic.h"

bool UiGraphic::RaycastHit(const UiFrame& frame, Vec2 screen) const {
  if (!RaycastTarget) return false;
  UiAffine inv;
  return frame.ToScreen.Inverse(inv) && frame.Local.Contains(inv.Apply(screen));
}

::Color UiGraphic::DrawColor(float alpha) const {
  ::Color c = Color * StateTint;
  c.a *= alpha;
  return c;
}
