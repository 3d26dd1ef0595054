// Something whose colour animation may drive (a sprite, an interface image or text). Clips, tweens and
// fades find it on an object through AnimTargets.
#pragma once
#include "platform/Math.h"

class IColorTarget {
 public:
  virtual ~IColorTarget() = default;
  virtual Color GetColor() const = 0;
  virtual void SetColor(Color c) = 0;
};
