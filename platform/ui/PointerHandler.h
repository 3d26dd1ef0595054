// Pointer events of the interface. A component takes them by also deriving from PointerHandler:
//
//   class Knob : public Component, public PointerHandler {
//     unsigned HandledPointerEvents() const override { return kDown | kDrag; }
//     void OnPointerDown(const PointerEventData& e) override { ... }
//     void OnDrag(const PointerEventData& e) override { ... }
//   };
//
// An event goes to the topmost raycast-target graphic under the pointer and bubbles up from its object to
// the nearest ancestor (or itself) with an enabled handler for that kind of event. The object that took
// the down gets the up (and the click, when the pointer is released over it again); the one that took the
// drag keeps getting it wherever the pointer goes. A drag starts once the pointer has moved
// kDragThreshold from where it went down; from then on the press clicks nothing, and a drag taken by
// another object than the press also ends the press (it gets its up at once).
#pragma once
#include "platform/Math.h"

struct PointerEventData {
  Vec2 position;       // reference screen, top-left origin
  Vec2 delta;          // since the previous event of this press
  Vec2 pressPosition;  // where the pointer went down
  int fingers = 1;
};

class PointerHandler {
 public:
  static constexpr unsigned kDown = 1, kUp = 2, kClick = 4, kBeginDrag = 8, kDrag = 16, kEndDrag = 32;
  static constexpr unsigned kAll = 63;
  static constexpr float kDragThreshold = 10.0f;  // reference pixels

  virtual ~PointerHandler() = default;
  // The kinds this handler takes; the others bubble past it to its ancestors.
  virtual unsigned HandledPointerEvents() const { return kAll; }

  virtual void OnPointerDown(const PointerEventData&) {}
  virtual void OnPointerUp(const PointerEventData&) {}
  virtual void OnPointerClick(const PointerEventData&) {}
  virtual void OnBeginDrag(const PointerEventData&) {}
  virtual void OnDrag(const PointerEventData&) {}
  virtual void OnEndDrag(const PointerEventData&) {}
};
