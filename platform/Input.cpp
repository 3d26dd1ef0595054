#include "platform/Input.h"

#include <algorithm>
#include <cmath>

namespace {
struct InputState {
  std::vector<PointerEvent> queued, frame;
  std::vector<Key> queuedKeys, frameKeys;
  Vec2 position{kReferenceWidth / 2, kReferenceHeight / 2};
  bool held = false;
};
InputState& TheInput() {
  static InputState s;
  return s;
}
}  // namespace

void Input::Push(const PointerEvent& e) {
  // A finger cannot leave the screen: a position beyond it (a script's, or a window's during a drag
  // outside it) lands on its edge, and one that is no number at all stays where the pointer was.
  PointerEvent in = e;
  Vec2 last = TheInput().queued.empty() ? TheInput().position : TheInput().queued.back().position;
  in.position.x = std::isfinite(e.position.x) ? std::clamp(e.position.x, 0.0f, kReferenceWidth) : last.x;
  in.position.y = std::isfinite(e.position.y) ? std::clamp(e.position.y, 0.0f, kReferenceHeight) : last.y;
  TheInput().queued.push_back(in);
}
void Input::PushKey(Key k) { TheInput().queuedKeys.push_back(k); }
const std::vector<PointerEvent>& Input::FrameEvents() { return TheInput().frame; }
const std::vector<Key>& Input::FrameKeys() { return TheInput().frameKeys; }
Vec2 Input::PointerPosition() { return TheInput().position; }
bool Input::PointerHeld() { return TheInput().held; }

void Input::Driver::BeginFrame() {
  InputState& s = TheInput();
  s.frame.swap(s.queued);
  s.queued.clear();
  s.frameKeys.swap(s.queuedKeys);
  s.queuedKeys.clear();
  for (auto& e : s.frame) {
    s.position = e.position;
    s.held = e.phase != PointerPhase::Up;
  }
}

void Input::Driver::Reset() { TheInput() = InputState{}; }
