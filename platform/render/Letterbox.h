// Fitting the 9:16 content into a window of any shape, with bars on the sides or at the top and bottom.
#pragma once
#include "platform/Math.h"

struct IntRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const IntRect&) const = default;
};

class Letterbox {
 public:
  // The largest centred 9:16 rectangle inside a window of this size (never smaller than 1 x 1).
  static IntRect Fit(int windowWidth, int windowHeight);
  // A window position to the reference screen (1080 x 1920), clamped onto the content.
  static Vec2 ToReference(const IntRect& content, Vec2 windowPos);
};
