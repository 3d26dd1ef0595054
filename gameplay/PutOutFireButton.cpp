#include "gameplay/PutOutFireButton.h"

#include "gameplay/GamePlay.h"
#include "gameplay/OnFireFinish.h"
#include "platform/TypeRegistry.h"

DOUSE_COMPONENT(PutOutFireButton) {}

void PutOutFireButton::PutOutFire(OnFireFinish* house) {
  if (house)
    for (int left = house->Remain(); left > 0 && !house->IsFirPutOut(); left--) house->PutOutFire();
  CancelPutOut();
}

void PutOutFireButton::CancelPutOut() {
  if (GamePlay* game = GamePlay::Instance()) game->CanPutOutFire = false;
}
