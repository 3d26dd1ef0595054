// Something an interface element draws: the base of images, texts and input blockers. It also decides
// whether the pointer hits the element (RaycastTarget).
#pragma once
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/TypeRegistry.h"
#include "platform/ui/RectTransform.h"

class UiGraphic : public Component {
 public:
  ::Color Color = ::Color::White();
  bool RaycastTarget = true;
  // Multiplies Color while drawing. A button tints its target graphic through it, so the colour set by
  // the game stays as it was; run-time state, not saved with the object.
  ::Color StateTint = ::Color::White();

  // Draws into the renderer's Screen pass (only called while the renderer runs). `alpha` comes from the
  // canvas groups above.
  virtual void Draw(const UiFrame& /*frame*/, float /*alpha*/) {}
  // Whether a screen point hits this graphic laid out in `frame`.
  virtual bool RaycastHit(const UiFrame& frame, Vec2 screen) const;

  ::Color DrawColor(float alpha) const;
};

// The fields every graphic registers, for the types deriving from UiGraphic.
template <class T>
void DescribeUiGraphic(TypeBuilder<T>& t) {
  t.template Field<::Color>("Color", &T::Color);
  t.template Field<bool>("RaycastTarget", &T::RaycastTarget);
}
