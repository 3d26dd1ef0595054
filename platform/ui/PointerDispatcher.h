// Turns the frame's pointer events into interface events (see PointerHandler.h for the rules). One
// pointer: more fingers travel as a count on the same press.
#pragma once
#include <vector>

#include "platform/Input.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "platform/ui/PointerHandler.h"

class PointerDispatcher {
 public:
  void Process(const std::vector<PointerEvent>& events);
  void Reset() { *this = PointerDispatcher(); }

  bool Pressed() const { return m_down; }
  SceneObject* PressTarget() const { return m_press.Get(); }
  SceneObject* DragTarget() const { return m_drag.Get(); }

  // From `from` up its ancestors, the first object with an enabled handler for any of `kinds`.
  static SceneObject* FindHandler(SceneObject* from, unsigned kinds);
  // Calls every enabled handler of that kind on the object.
  static void Send(SceneObject* target, unsigned kind, const PointerEventData& e);

 private:
  void Down(const PointerEvent& e);
  void Move(const PointerEvent& e);
  void Up(const PointerEvent& e);
  PointerEventData Data(const PointerEvent& e);

  bool m_down = false;
  bool m_dragging = false;
  bool m_eligibleForClick = false;
  Ref<SceneObject> m_press, m_drag;
  Vec2 m_pressPosition, m_last;
};
