// Where the game is heard from, and the one volume over every sound (0 mutes all, playing sounds too).
#pragma once
#include "platform/Component.h"

class AudioListener : public Component {
 public:
  static void SetVolume(float volume);  // 0..1, applied at once
  static float Volume();
};
