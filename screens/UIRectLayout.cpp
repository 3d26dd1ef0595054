/*
 * On waking on an iPhone X type device, takes 44 off the top offset of a rectangle whose right
 * anchor is exactly 1; others stay unchanged.
 */
#include "screens/UIRectLayout.h"

#include "framework/DeviceUtil.h"
#include "platform/SceneObject.h"
#include "platform/TypeRegistry.h"
#include "platform/ui/RectTransform.h"

DOUSE_COMPONENT(UIRectLayout) {}

namespace {
constexpr float kNotchHeight = 44;
}  // namespace

void UIRectLayout::Awake() {
  if (!DeviceUtil::IsIphoneXDevice()) return;
  RectTransform* rect = RectTransform::Of(Object());
  if (!rect || rect->AnchorMax.x != 1) return;
  rect->SetOffsetMax(rect->OffsetMax() - Vec2{0, kNotchHeight});
}
