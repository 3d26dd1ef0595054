// Coins flying into the coin counter: the coin images under FlyCoinsAnim burst out with the clip
// "CoinFly" and, at its end, each moves into the counter's icon and adds its share of the amount to the
// balance as it arrives. onCoinFlyEnd is raised once the last coin is in.
#pragma once
#include <memory>
#include <vector>

#include "framework/Event.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/anim/AnimationEventReceiver.h"

class Animator;
class HeldCoins;
class SceneObject;

class CoinFly : public Component, public AnimationEventReceiver {
 public:
  bool CreateCoinUi = true;  // a private copy of the counter instead of the screen manager's
  Ref<Animator> FlyCoinsAnim;
  Event<> onCoinFlyEnd;
  // Coins of this fly that are in the balance already: each arriving coin then shows its share on the
  // counters instead of adding it. Without it, each coin adds its share as it arrives.
  std::shared_ptr<HeldCoins> Held;

  void Awake() override;

  void SetCoinVisible(bool visible);
  void FlyCoin(int coinNum);
  void OnCoinFlyAnimEnd();
  void OnOneCoinFlyEnd();
  void OnCoinFlyEnd();
  void Dismiss();
  // The simpler fly: the clip, then the whole amount at once 0.9 s later.
  Routine FlyCoinsCo(int coinNum);

  // "OnCoinFlyAnimEnd" from the clip's last frame.
  void OnAnimationEvent(const std::string& name) override;

  // The share each coin adds when `amount` is spread over `coins` coin images, in child order.
  static std::vector<int> Shares(int amount, int coins);

  SceneObject* CoinUi() const { return m_coinui.Get(); }
  int Num() const { return m_num; }
  int InFlight() const { return int(m_coins.size()); }

 private:
  // Adds `amount` to the balance, or shows that much of the held coins.
  void Land(int amount);

  Ref<SceneObject> m_coinui;
  int m_num = 0;
  std::vector<Ref<SceneObject>> m_coins;
  std::vector<int> m_coinGets;
  bool m_dismissed = false;
};
