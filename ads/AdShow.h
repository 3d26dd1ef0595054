// One attempt of an ordered list: a network adapter and the 0-based index of the unit identifier within
// that network's list for the ad kind. Written "AdMob_1" in logs.
#pragma once
#include <string>

class AdBase;

struct AdShow {
  ::AdBase* AdBase = nullptr;  // owned by the mediator, which outlives every list
  int IdIdx = 0;

  std::string ToString() const;
};
