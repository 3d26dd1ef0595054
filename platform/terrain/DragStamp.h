// Digs with the finger: while enabled and the pointer is held, a round stamp is cut along the stroke out
// of every DestructibleSprite that is not Indestructible. A press digs at once; moving cuts a capsule
// from the last cut point each time the pointer has travelled Spacing world units, and the release
// cuts what is left.
//
// The pointer comes from Input::FrameEvents() in Update (ReadInputDirectly), or from a touch surface
// of the game calling OnPointerDown/Drag/Up; positions are in the reference screen and go through
// Camera::Main(). A stroke that starts over an interface element (UiModule::IsPointerOverUi) or while
// Blocked() says so digs nothing until the pointer is released.
#pragma once
#include <functional>

#include "platform/Component.h"
#include "platform/Math.h"

class DragStamp : public Component {
 public:
  float StampRadius = 0.6f;  // world units
  float Spacing = 0.15f;     // world units of pointer travel between cuts
  float Hardness = 1.0f;
  bool ReadInputDirectly = true;

  // Called before each cut with its world start and end (the same point for the press).
  std::function<void(Vec3 from, Vec3 to)> BeforeStamp;
  // Asked when a stroke starts; true keeps that stroke from digging.
  std::function<bool()> Blocked;

  void Enable() { SetEnabled(true); }
  void Disable() { SetEnabled(false); }
  // Forgets the stroke in progress: nothing more is dug until the next press.
  void Clear();
  bool Stroking() const { return m_stroking; }
  int StampCount() const { return m_stamps; }

  // Reference-screen positions (1080 x 1920, top-left origin). Ignored while disabled.
  void OnPointerDown(Vec2 screen);
  void OnPointerDrag(Vec2 screen);
  void OnPointerUp(Vec2 screen);

  // Cuts one stamp segment now (world points), hook included.
  void Stamp(Vec2 from, Vec2 to);

  void Update() override;
  void OnDisable() override;

 private:
  Vec2 ToWorld(Vec2 screen) const;

  bool m_stroking = false;
  Vec2 m_last{};
  int m_stamps = 0;
};
