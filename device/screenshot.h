// Saves a capture of the screen into the data folder when the space key goes down (or when asked to
// through TakeAShot), named "shot_" + the game time in seconds + ".png", at twice the screen's size.
#pragma once
#include <string>

#include "platform/Component.h"

class screenshot : public Component {
 public:
  bool TakeAShot = false;  // a capture is wanted; cleared once it is taken
  std::string Folder;      // where captures go; empty: the data folder

  void Update() override;

  // The file the last capture went to (empty before the first).
  const std::string& LastShot() const { return m_lastShot; }

 private:
  void Take();
  std::string m_lastShot;
};
