// Easing curves for tweens and clip keys: each maps progress 0..1 to an eased 0..1 (OutBack and
// OutElastic overshoot on the way).
#pragma once
#include <string>

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  InBack,
  OutBack,
  InOutBack,
  OutBounce,
  OutElastic,
};

class Easing {
 public:
  static float Evaluate(Ease ease, float t);
  // "OutBack", "outBack" or "out_back"; false when the name is unknown.
  static bool Parse(const std::string& name, Ease& out);
  static const char* Name(Ease ease);
};
