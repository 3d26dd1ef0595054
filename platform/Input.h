// The pointer (mouse and touch as one finger) and the few keys the game listens to.
// Positions are in the reference screen: 1080 x 1920, origin at the top left.
#pragma once
#include <vector>

#include "platform/Math.h"

constexpr float kReferenceWidth = 1080.0f;
constexpr float kReferenceHeight = 1920.0f;

enum class PointerPhase { Down, Move, Up };

struct PointerEvent {
  PointerPhase phase;
  Vec2 position;     // reference screen
  int fingers = 1;   // fingers on the screen with this event (three-finger taps open the debug console)
};

enum class Key { F1, Backquote, Escape, Space, Enter, Back };

class Input {
 public:
  // Events are queued by the window or the automation script and delivered in the next frame; a position
  // off the screen is clamped to its edge.
  static void Push(const PointerEvent& e);
  static void PushKey(Key k);
  static const std::vector<PointerEvent>& FrameEvents();  // this frame's pointer events, in order
  static const std::vector<Key>& FrameKeys();
  static Vec2 PointerPosition();
  static bool PointerHeld();

  struct Driver {
    static void BeginFrame();
    static void Reset();
  };
};
