#include "platform/Input.h"

#include <algorithm>
#include <cmath>

namespace {
struct State {
  std::vector<PointerEvent> queued, frame;
  std::vector<Key> queuedKeys, frameKeys;
  Vec2 position{kReferenceWidth / 2, kReferenceHeight / 2};
  bool held = false;
};
State& S() {
  static State s;
  return s;
}
}  // namespace

void Input::Push(const PointerEvent& e) {
  // A finger cannot leave the screen: a position beyond it (a script's, or a window's during a drag
  // outside it) lands on its edge, and one that is no number at all stays where the pointer was.
  PointerEvent in = e;
  Vec2 last = S().queued.empty() ? S().position : S().queued.back().position;
  in.position.x = std::isfinite(e.position.x) ? std::clamp(e.position.x, 0.0f, kReferenceWidth) : last.x;
  in.position.y = std::isfinite(e.position.y) ? std::clamp(e.position.y, 0.0f, kReferenceHeight) : last.y;
  S().queued.push_back(in);
}
void Input::PushKey(Key k) { S().queuedKeys.push_back(k); }
const std::vector<PointerEvent>& Input::FrameEvents() { return S().frame; }
const std::vector<Key>& Input::FrameKeys() { return S().frameKeys; }
Vec2 Input::PointerPosition() { return S().position; }
bool Input::PointerHeld() { return S().held; }

void Input::Driver::BeginFrame() {
  State& s = S();
  s.frame.swap(s.queued);
  s.queued.clear();
  s.frameKeys.swap(s.queuedKeys);
  s.queuedKeys.clear();
  for (auto& e : s.frame) {
    s.position = e.position;
    s.held = e.phase != PointerPhase::Up;
  }
}

void Input::Driver::Reset() { S() = State{}; }
