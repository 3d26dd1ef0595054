// The coin reward popup after a won bonus level: the level's coins once, or twice over for a rewarded
// video. The coins are the player's from the moment they are won: the base amount is stored as the popup
// opens and the video's second share as its reward is earned, so a run killed on the popup keeps them.
// The counters show them arriving as before: declining (or a video not watched to the end) shows them
// as the next level starts, a watched video flies them in coin by coin.
#pragma once
#include <memory>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

class Animator;
class Button;
class CoinFly;
class HeldCoins;
class SceneObject;
class UiText;

class CoinReward : public Component {
 public:
  Ref<Animator> Anim;  // "Get", "Coin_NoThank"
  Ref<Button> BtnGet;
  Ref<SceneObject> BtnNoThank;
  Ref<UiText> Num;
  Ref<CoinFly> FlyCoins;
  Ref<SceneObject> TouchMask;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  void OnClickGet();
  void OnClickNoThank();
  void CoinFlyEnd();
  void ShowNoThank();
  void SetNoThankVisible(bool b);
  void UpdateVideoButton();
  void NextLevel(bool coin);

  int BaseAmount() const { return m_num; }

 private:
  Routine FlyCoinsCo();
  Routine NextLevelCo();

  float m_lastCheckVideoTime = 0;
  int m_num = 0;
  std::shared_ptr<HeldCoins> m_held;
  bool m_subscribed = false;
  bool m_chosen = false;  // a button was pressed: the popup is on its way out
};
