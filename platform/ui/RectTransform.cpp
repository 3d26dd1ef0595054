/*
 * Computes interface layout on demand, with nothing cached. FrameOf climbs to the nearest Canvas
 * or the root, starts from the screen frame there, and applies Place for each RectTransform on the
 * way back down. The screen conversions and hit tests all use the resulting frame, so a changed
 * anchor or scale takes effect at the next query, at the cost of walking the ancestors each time.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>

#include "platform/Input.h"
#include "platform/SceneObject.h"
#include "platform/TypeRegistry.h"
#include "platform/ui/Canvas.h"

DOUSE_COMPONENT(RectTransform) {
  t.Field("AnchorMin", &RectTransform::AnchorMin);
  t.Field("AnchorMax", &RectTransform::AnchorMax);
  t.Field("Pivot", &RectTransform::Pivot);
  t.Field("AnchoredPosition", &RectTransform::AnchoredPosition);
  t.Field("SizeDelta", &RectTransform::SizeDelta);
}

UiFrame UiFrame::Screen() {
  UiFrame f;
  // Flips y and moves the origin from the centre to the top-left: local (-540, 960) lands on
  // screen (0, 0).
  f.ToScreen = {1, 0, 0, -1, kReferenceWidth * 0.5f, kReferenceHeight * 0.5f};
  f.Local = {-kReferenceWidth * 0.5f, -kReferenceHeight * 0.5f, kReferenceWidth, kReferenceHeight};
  return f;
}

RectTransform* RectTransform::Create(const std::string& name, SceneObject* parent) {
  return SceneObject::Create(name, parent)->AddComponent<RectTransform>();
}

RectTransform* RectTransform::Of(const SceneObject* o) { return o ? o->GetComponent<RectTransform>() : nullptr; }

void RectTransform::AnchorAt(Vec2 point) {
  AnchorMin = AnchorMax = Pivot = point;
}

void RectTransform::Stretch() {
  AnchorMin = {0, 0};
  AnchorMax = {1, 1};
  AnchoredPosition = {0, 0};
  SizeDelta = {0, 0};
}

Vec2 RectTransform::OffsetMin() const {
  return {AnchoredPosition.x - SizeDelta.x * Pivot.x, AnchoredPosition.y - SizeDelta.y * Pivot.y};
}

Vec2 RectTransform::OffsetMax() const {
  return {AnchoredPosition.x + SizeDelta.x * (1 - Pivot.x), AnchoredPosition.y + SizeDelta.y * (1 - Pivot.y)};
}

// Moving one corner keeps the other where it is: the size takes the change and the pivot follows its share.
void RectTransform::SetOffsetMin(Vec2 v) {
  Vec2 d = v - OffsetMin();
  SizeDelta -= d;
  // With size 100, pivot 0.5 and position 0, moving the minimum from -50 to -30 gives size 80 and
  // position 10, and the maximum stays at 50.
  AnchoredPosition += Vec2{d.x * (1 - Pivot.x), d.y * (1 - Pivot.y)};
}

void RectTransform::SetOffsetMax(Vec2 v) {
  Vec2 d = v - OffsetMax();
  SizeDelta += d;
  AnchoredPosition += Vec2{d.x * Pivot.x, d.y * Pivot.y};
}

UiFrame RectTransform::Place(const UiFrame& parent) const {
  const Rect& p = parent.Local;
  Vec2 aMin{p.x + p.w * AnchorMin.x, p.y + p.h * AnchorMin.y};
  Vec2 aMax{p.x + p.w * AnchorMax.x, p.y + p.h * AnchorMax.y};
  Vec2 span = aMax - aMin;
  Vec2 size = span + SizeDelta;
  // Under a canvas, anchors and pivot at {1, 1} with position (-20, -30) put the pivot at (520,
  // 930), which is screen (1060, 30).
  Vec2 pivotAt = aMin + Vec2{span.x * Pivot.x, span.y * Pivot.y} + AnchoredPosition;
  UiFrame f;
  f.Local = {-Pivot.x * size.x, -Pivot.y * size.y, size.x, size.y};
  const SceneObject* o = Object();
  Vec3 s = o ? o->LocalScale() : Vec3{1, 1, 1};
  float rot = o ? o->LocalRotation() : 0.0f;
  // Applied right to left: scale and rotate about the pivot, move into the parent, then map to the
  // screen. Children therefore inherit scale and rotation, while an element's own scale leaves its
  // pivot in place.
  f.ToScreen = parent.ToScreen * UiAffine::Translate(pivotAt) * UiAffine::RotateScale(rot, {s.x, s.y});
  return f;
}

UiFrame RectTransform::FrameOf(const SceneObject* o) {
  // A Canvas ends the climb, so transforms above a nested canvas do not affect it.
  if (!o || o->GetComponent<Canvas>()) return UiFrame::Screen();
  UiFrame parent = FrameOf(o->Parent());
  const RectTransform* rt = Of(o);
  return rt ? rt->Place(parent) : parent;
}

Rect RectTransform::WorldRect() const {
  UiFrame f = Frame();
  const Rect& r = f.Local;
  // All four corners are needed because rotation can make any of them the extreme: a 100 x 100
  // square turned 45 degrees has bounds about 141 wide.
  Vec2 c[4] = {f.ToScreen.Apply({r.x, r.y}), f.ToScreen.Apply({r.x + r.w, r.y}),
               f.ToScreen.Apply({r.x, r.y + r.h}), f.ToScreen.Apply({r.x + r.w, r.y + r.h})};
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (auto& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Vec2 RectTransform::ScreenCenter() const {
  UiFrame f = Frame();
  return f.ToScreen.Apply(f.Local.Center());
}

bool RectTransform::ScreenPointToLocalPoint(Vec2 screen, Vec2& local) const {
  UiAffine inv;
  if (!Frame().ToScreen.Inverse(inv)) return false;
  local = inv.Apply(screen);
  return true;
}

Vec2 RectTransform::LocalPointToScreenPoint(Vec2 local) const { return Frame().ToScreen.Apply(local); }

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
  UiFrame f = Frame();
  UiAffine inv;
  // Testing in local space is exact for rotated elements, where WorldRect would also accept the
  // empty corners of its bounds. A frame that cannot be inverted contains no point.
  return f.ToScreen.Inverse(inv) && f.Local.Contains(inv.Apply(screen));
}
