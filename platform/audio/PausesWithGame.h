// Pauses the AudioSources of its object while the game is paused (game time frozen), and lets them go
// on from where they were when it runs again: a burning house does not crackle under the pause menu,
// while the interface's own sounds play on.
#pragma once
#include "platform/Component.h"

class PausesWithGame : public Component {
 public:
  bool Paused() const { return m_paused; }

  void Update() override;
  void OnDisable() override;

 private:
  void Resume();
  bool m_paused = false;
};
