// Where an interface element sits inside its parent's rectangle: anchors, pivot, position and size.
//
// Layout space is y UP, in reference pixels, as interface layouts are usually written: a rectangle's
// local space has its origin at its pivot, and AnchoredPosition.y > 0 moves an element up. A canvas is
// the whole 1080 x 1920 reference screen with its pivot at the centre. The screen itself (Input, the
// renderer's Screen pass, WorldRect, Camera::WorldToScreenPoint) is y DOWN from the top-left; WorldRect,
// ScreenPointToLocalPoint and LocalPointToScreenPoint convert between the two.
//
// The object's local scale and rotation (degrees, counter-clockwise) apply about the pivot; its local
// position is not used for layout.
#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ui/UiAffine.h"

class SceneObject;

// A laid-out rectangle: its local rectangle (about the pivot, y up) and the map from there to the screen.
struct UiFrame {
  UiAffine ToScreen;
  Rect Local;
  // The whole reference screen, as a canvas sees it.
  static UiFrame Screen();
};

class RectTransform : public Component {
 public:
  Vec2 AnchorMin{0.5f, 0.5f};
  Vec2 AnchorMax{0.5f, 0.5f};
  Vec2 Pivot{0.5f, 0.5f};
  Vec2 AnchoredPosition{0, 0};  // pivot relative to the anchor reference point, y up
  Vec2 SizeDelta{100, 100};     // size beyond the anchors' span (the size itself when the anchors meet)

  // A new interface object under `parent` with its RectTransform.
  static RectTransform* Create(const std::string& name, SceneObject* parent);
  static RectTransform* Of(const SceneObject* o);

  void SetAnchoredPosX(float x) { AnchoredPosition.x = x; }
  void SetAnchoredPosY(float y) { AnchoredPosition.y = y; }
  void SetSizeDeltaX(float w) { SizeDelta.x = w; }
  void SetSizeDeltaY(float h) { SizeDelta.y = h; }
  void SetAnchors(Vec2 min, Vec2 max) {
    AnchorMin = min;
    AnchorMax = max;
  }
  // Anchors and pivot together at one normalized point of the parent (e.g. {1, 1}: top-right corner).
  void AnchorAt(Vec2 point);
  // Fills the parent: anchors at its corners, no offsets.
  void Stretch();

  // Lower-left and upper-right corners relative to the anchors' corners.
  Vec2 OffsetMin() const;
  Vec2 OffsetMax() const;
  void SetOffsetMin(Vec2 v);
  void SetOffsetMax(Vec2 v);

  // The rectangle in local space: about the pivot, y up.
  Rect LocalRect() const { return Frame().Local; }
  Vec2 Size() const {
    Rect r = LocalRect();
    return {r.w, r.h};
  }
  // Axis-aligned bounds on the screen (top-left origin, y down), after every scale and rotation above.
  Rect WorldRect() const;
  Vec2 ScreenCenter() const;

  // A screen point into this rectangle's local space; false when it cannot be mapped (a zero scale).
  // Placing a child at a world point: its anchors at this rectangle's pivot, then
  //   rect->ScreenPointToLocalPoint(camera->WorldToScreenPoint(world), local); child->AnchoredPosition = local;
  bool ScreenPointToLocalPoint(Vec2 screen, Vec2& local) const;
  Vec2 LocalPointToScreenPoint(Vec2 local) const;
  bool ContainsScreenPoint(Vec2 screen) const;

  // Layout of this element inside a laid-out parent.
  UiFrame Place(const UiFrame& parent) const;
  // The frame of any object under a canvas (an object without a RectTransform takes its parent's).
  static UiFrame FrameOf(const SceneObject* o);
  UiFrame Frame() const { return FrameOf(Object()); }
};
