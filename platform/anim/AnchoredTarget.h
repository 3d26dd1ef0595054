// An interface element's position relative to its anchors, for anchored moves.
#pragma once
#include "platform/Math.h"

class IAnchoredTarget {
 public:
  virtual ~IAnchoredTarget() = default;
  virtual Vec2 GetAnchoredPosition() const = 0;
  virtual void SetAnchoredPosition(Vec2 p) = 0;
};
