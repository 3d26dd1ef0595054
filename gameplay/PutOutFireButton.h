// The put-out-fire power's button on the game screen. While its tap mode is on, a tap on a house douses
// it; digging or cancelling leaves tap mode.
#pragma once
#include "platform/Component.h"

class OnFireFinish;

class PutOutFireButton : public Component {
 public:
  // Feeds the house the water it still needs and leaves tap mode.
  void PutOutFire(OnFireFinish* house);
  void CancelPutOut();
  void OnGameStart() { CancelPutOut(); }
  void Hide() {}
};
