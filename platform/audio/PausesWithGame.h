// Silences the AudioSources of its object while the game is paused (game time frozen), and gives them
// back their volume when it runs again: a burning house does not crackle under the pause menu, while
// the interface's own sounds play on.
#pragma once
#include <vector>

#include "platform/Component.h"

class PausesWithGame : public Component {
 public:
  bool Silenced() const { return m_silenced; }

  void Update() override;
  void OnDisable() override;

 private:
  void Restore();
  bool m_silenced = false;
  std::vector<float> m_volumes;  // of the object's sources, in order, while silenced
};
