#include "platform/Input.h"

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

void Input::Push(const PointerEvent& e) { S().queued.push_back(e); }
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
