/*
 * Runs a coin fly as a chain of callbacks. FlyCoin stores the amount and starts the clip; the
 * clip's event calls OnCoinFlyAnimEnd, which splits the amount and starts one staggered move per
 * coin image. Each arrival calls OnOneCoinFlyEnd, which lands one share, and the last one
 * schedules OnCoinFlyEnd to notify subscribers. The queues m_coins and m_coinGets are filled
 * together and consumed from the front. Held must be set before FlyCoin, because Land consults it
 * at each arrival.
 */
#include "economy/CoinFly.h"

#include <algorithm>

#include "device/AudioManager.h"
#include "economy/CoinBalance.h"
#include "economy/CoinUI.h"
#include "economy/HeldCoins.h"
#include "platform/Prefab.h"
#include "platform/SceneObject.h"
#include "platform/TypeRegistry.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Tween.h"
#include "platform/ui/RectTransform.h"
#include "screens/UIManager.h"

DOUSE_COMPONENT(CoinFly) {
  t.Field("CreateCoinUi", &CoinFly::CreateCoinUi);
  t.Field("FlyCoinsAnim", &CoinFly::FlyCoinsAnim);
  t.Operation("Dismiss", &CoinFly::Dismiss);
}

namespace {
constexpr const char* kClip = "CoinFly";
constexpr float kMoveTime = 0.3f;
constexpr float kStagger = 0.05f;
constexpr float kFadeTime = 0.1f;
}  // namespace

std::vector<int> CoinFly::Shares(int amount, int coins) {
  std::vector<int> shares;
  if (coins <= 0) return shares;
  // At least 1 per coin, so small amounts are still handed out singly.
  int per = std::max(1, amount / coins);
  int remaining = amount;
  for (int i = 0; i < coins; i++) {
    // Reached only for an amount below 1, when every share is 0; for a positive amount the
    // remainder never drops below per.
    if (remaining < 1) {
      shares.push_back(0);
      continue;
    }
    if (i == coins - 1) {
      shares.push_back(remaining);
      continue;
    }
    // Holding back per leaves something for the last coin, which takes the whole remainder so the
    // shares add up to the amount. 10 over 4 coins gives 2, 2, 2, 4; 3 over 5 coins gives 1, 1, 0,
    // 0, 1.
    int d = std::min(per, remaining - per);
    shares.push_back(d);
    remaining -= d;
  }
  return shares;
}

void CoinFly::Awake() {
  UIManager* ui = UIManager::Instance();
  // A private counter is copied under the screen manager's Popup; otherwise the shared counter is
  // used. With neither, m_coinui stays null and the coins fly to the centre of their parent.
  if (CreateCoinUi) {
    if (ui && ui->CoinUi && ui->Popup) {
      SceneObject* copy = Prefab::Instantiate(*ui->CoinUi, ui->Popup.Get());
      copy->SetAsFirstSibling();
      copy->SetActive(true);
      copy->SetAsLastSibling();
      m_coinui = copy;
    }
  } else if (ui) {
    m_coinui = ui->CoinUi;
  }
  if (FlyCoinsAnim) FlyCoinsAnim->Play(kClip, 0, 0);
  SetCoinVisible(false);
  // The animator stays off, with the coin images hidden, until a fly enables it.
  if (FlyCoinsAnim) FlyCoinsAnim->SetEnabled(false);
}

void CoinFly::SetCoinVisible(bool visible) {
  if (!FlyCoinsAnim) return;
  for (SceneObject* child : FlyCoinsAnim->Object()->Children()) child->SetActive(visible);
}

void CoinFly::FlyCoin(int coinNum) {
  m_coins.clear();
  m_num = coinNum;
  SetCoinVisible(true);
  // Without the clip nothing would call the coins home: they set off at once (and with no coin images
  // the amount lands at once), so the fly always ends.
  if (!FlyCoinsAnim || !FlyCoinsAnim->HasState(kClip)) {
    OnCoinFlyAnimEnd();
    return;
  }
  FlyCoinsAnim->SetEnabled(true);
  FlyCoinsAnim->Play(kClip, 0, 0);
}

void CoinFly::OnAnimationEvent(const std::string& name) {
  if (name == "OnCoinFlyAnimEnd") OnCoinFlyAnimEnd();
}

void CoinFly::OnCoinFlyAnimEnd() {
  m_coins.clear();
  m_coinGets.clear();
  SceneObject* root = FlyCoinsAnim ? FlyCoinsAnim->Object() : nullptr;
  std::vector<SceneObject*> children = root ? root->Children() : std::vector<SceneObject*>{};
  if (children.empty()) {
    // No coin to carry the amount: it lands whole, and the fly ends.
    Land(m_num);
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound("coin_reward_open", 1);
    OnCoinFlyEnd();
    return;
  }
  std::vector<int> shares = Shares(m_num, int(children.size()));

  // The counter's icon, in the coins' own layout space (they are anchored at the centre of their parent).
  Vec2 target{0, 0};
  if (m_coinui) {
    SceneObject* icon = m_coinui.Get();
    if (CoinUI* counter = m_coinui->GetComponent<CoinUI>(); counter && counter->Icon) icon = counter->Icon->Object();
    RectTransform* parent = RectTransform::Of(root);
    RectTransform* iconRect = RectTransform::Of(icon);
    if (parent && iconRect) parent->ScreenPointToLocalPoint(iconRect->ScreenCenter(), target);
  }

  // The tween callbacks hold this checked reference because the component may be destroyed while
  // coins are still moving.
  Ref<CoinFly> self = this;
  for (size_t i = 0; i < children.size(); i++) {
    SceneObject* coin = children[i];
    m_coins.push_back(coin);
    if (m_num >= 1) m_coinGets.push_back(shares[i]);  // nothing to add when there is nothing to fly
    float delay = kStagger * float(i);
    Tween::AnchoredMove(coin, target, kMoveTime)->SetDelay(delay)->SetEase(Ease::InQuad)->OnComplete([self] {
      if (self) self->OnOneCoinFlyEnd();
    });
    // The fade ends together with the move. Coin 3 sets off at 0.15 s, starts fading at 0.35 s and
    // arrives at 0.45 s.
    Tween::Fade(coin, 0, kFadeTime)->SetDelay(delay + kMoveTime - kFadeTime)->SetEase(Ease::Linear);
  }
  FlyCoinsAnim->SetEnabled(false);
}

void CoinFly::OnOneCoinFlyEnd() {
  if (!m_coinGets.empty()) {
    // Equal move times and rising delays make coins arrive in child order, so the front share
    // belongs to the coin that just landed.
    int get = m_coinGets.front();
    m_coinGets.erase(m_coinGets.begin());
    Land(get);
  }
  if (!m_coins.empty()) m_coins.erase(m_coins.begin());
  if (m_coins.empty()) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound("coin_reward_open", 1);
    Invoke("OnCoinFlyEnd", 0.1f, [this] { OnCoinFlyEnd(); });
  }
}

void CoinFly::OnCoinFlyEnd() { onCoinFlyEnd.Invoke(); }

void CoinFly::Land(int amount) {
  if (Held) Held->Show(amount);
  else CoinBalance::Add(amount);
}

void CoinFly::Dismiss() {
  if (m_dismissed) return;
  m_dismissed = true;
  // Only the private copy is destroyed; the screen manager's counter belongs to others and stays.
  if (CreateCoinUi && m_coinui) SceneObject::Destroy(m_coinui.Get());
}

Routine CoinFly::FlyCoinsCo(int coinNum) {
  if (FlyCoinsAnim) {
    FlyCoinsAnim->SetEnabled(true);
    FlyCoinsAnim->Play(kClip, 0, 0);
  }
  co_await WaitSeconds(0.9f);
  // The amount comes from the argument and lands in one piece, without being split into shares or
  // stored in m_num.
  Land(coinNum);
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound("coin_reward_open", 1);
}
