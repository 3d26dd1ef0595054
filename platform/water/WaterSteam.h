// Marks a place where water meets heat: for Duration seconds after the object becomes enabled, the water
// drawn within Radius of it turns towards a faint steam grey, fading out. Put on the puff a burning house
// gives off when water reaches it.
#pragma once
#include <vector>

#include "platform/Component.h"

class WaterSteam : public Component {
 public:
  float Radius = 1.5f;
  float Duration = 0.7f;   // seconds of game time
  float Strength = 0.55f;  // at the centre, at first

  // Every enabled marker, in no particular order.
  static const std::vector<WaterSteam*>& Active();
  // How strongly it tints now: Strength fading to 0 over Duration.
  float StrengthNow() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  float m_since = 0;
};
