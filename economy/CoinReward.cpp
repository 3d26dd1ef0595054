/*
 * Offers one choice and ends in GamePlay::NextLevel. A rewarded video credits a second share,
 * plays the "Get" clip, hands both shares to CoinFly and moves on when CoinFlyEnd is called.
 * Declining, a failed video or missing ads go through NextLevelCo, which plays the other clip
 * first. Storing coins and showing them are separate steps: m_held is credited as coins are
 * earned, and the fly, NextLevelCo or OnDestroy makes the counters show them.
 */
#include "economy/CoinReward.h"

#include "economy/RewardButtons.h"

#include <algorithm>

#include "ads/Ads.h"
#include "analytics/GAWrapper.h"
#include "economy/CoinBalance.h"
#include "economy/CoinFly.h"
#include "economy/HeldCoins.h"
#include "gameplay/GamePlay.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/TypeRegistry.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "screens/UIManager.h"

DOUSE_COMPONENT(CoinReward) {
  t.Field("Anim", &CoinReward::Anim);
  t.Field("BtnGet", &CoinReward::BtnGet);
  t.Field("BtnNoThank", &CoinReward::BtnNoThank);
  t.Field("Num", &CoinReward::Num);
  t.Field("FlyCoins", &CoinReward::FlyCoins);
  t.Field("TouchMask", &CoinReward::TouchMask);
  t.Operation("OnClickGet", &CoinReward::OnClickGet);
  t.Operation("OnClickNoThank", &CoinReward::OnClickNoThank);
}

namespace {
constexpr float kNoThankDelay = 2.0f;
constexpr float kVideoCheckInterval = 0.5f;
constexpr float kClipWait = 1.1f;

int LevelPlaying() {
  GamePlay* game = GamePlay::Instance();
  return game ? game->CurrentLevel() : 0;
}
}  // namespace

void CoinReward::Awake() {
  GamePlay* game = GamePlay::Instance();
  // Without a GamePlay, or with no coins collected, the popup still gives 1 coin.
  m_num = std::max(game ? game->CoinsGet : 0, 1);
  m_held = std::make_shared<HeldCoins>();
  m_held->Credit(m_num);
  if (Num) Num->SetText(std::to_string(m_num));
  // The decline button appears only after kNoThankDelay, 2 seconds of game time.
  SetNoThankVisible(false);
  if (TouchMask) TouchMask->SetActive(false);
  Invoke("ShowNoThank", kNoThankDelay, [this] { ShowNoThank(); });
  UpdateVideoButton();
  m_lastCheckVideoTime = Time::GameTime();
  if (UIManager* ui = UIManager::Instance(); ui && ui->CoinUi) ui->CoinUi->SetActive(true);
  if (FlyCoins) {
    FlyCoins->onCoinFlyEnd.Add(Delegate<>(this, &CoinReward::CoinFlyEnd));
    m_subscribed = true;
  }
}

void CoinReward::OnDestroy() {
  // Unsubscribing keeps CoinFly from calling a destroyed popup; m_subscribed limits this to a
  // subscription Awake really made.
  if (m_subscribed && FlyCoins) FlyCoins->onCoinFlyEnd.Remove(Delegate<>(this, &CoinReward::CoinFlyEnd));
  m_subscribed = false;
  if (FlyCoins) FlyCoins->Dismiss();
  // However the popup goes, the counters show every coin it stored.
  if (m_held) m_held->ShowAll();
}

void CoinReward::Update() {
  float now = Time::GameTime();
  // The video button is refreshed about twice a second rather than every frame.
  if (now - m_lastCheckVideoTime <= kVideoCheckInterval) return;
  UpdateVideoButton();
  m_lastCheckVideoTime = now;
}

void CoinReward::UpdateVideoButton() { RewardButtons::UpdateVideoButton(BtnGet.Get(), AdPlacement::CoinReward); }

void CoinReward::SetNoThankVisible(bool b) { RewardButtons::SetNoThankVisible(BtnNoThank.Get(), b); }

void CoinReward::ShowNoThank() { SetNoThankVisible(true); }

void CoinReward::OnClickGet() {
  // One choice per popup: a second press while the video loads (a double tap, or "no thanks" just
  // after) would end the popup before the watched video's coins fly.
  if (m_chosen) return;
  m_chosen = true;
  int level = LevelPlaying();
  if (GAWrapper* w = GAWrapper::Instance()) w->PE_ClickCoinRewardVideo(level, true);
  Ads* ads = Ads::Instance();
  // Without an ads component the press counts as a decline: the base coins are kept and the next
  // level follows.
  if (!ads) {
    NextLevel(false);
    return;
  }
  // The video's answer can come after the popup is gone, so the callback holds a checked reference
  // instead of a bare this.
  Ref<CoinReward> self = this;
  ads->ShowRewardedVideo(
      [self](bool isReqSucc, bool isRewarded, Advertiser) {
        if (!self) return;
        if (isReqSucc && isRewarded) {
          // The video's share is the player's now; the fly shows both shares arriving.
          self->m_held->Credit(self->m_num);
          if (self->TouchMask) self->TouchMask->SetActive(true);
          self->StartRoutine(self->FlyCoinsCo());
        } else {
          self->NextLevel(false);
        }
      },
      AdPlacement::CoinReward);
}

Routine CoinReward::FlyCoinsCo() {
  if (Num) Num->SetEnabled(false);
  if (Anim) Anim->Play("Get", 0, 0);
  // Lets the "Get" clip run for 1.1 s before the coins set off.
  co_await WaitSeconds(kClipWait);
  if (FlyCoins) {
    // Set before FlyCoin, because without a clip or coin images the amount can land inside that
    // call. Without Held, the fly would add coins to the balance that Credit has already stored.
    FlyCoins->Held = m_held;
    // Both credited shares fly together: a base of 30 sends 60, and Sum stops at the largest int
    // instead of wrapping.
    FlyCoins->FlyCoin(CoinBalance::Sum(m_num, m_num));
  } else {
    NextLevel(false);  // nothing to fly the coins: they show as the next level starts, as on a decline
  }
}

void CoinReward::CoinFlyEnd() {
  if (TouchMask) TouchMask->SetActive(false);
  // The coins have already been shown, so the next level starts without the decline clip and its
  // wait.
  NextLevel(true);
}

void CoinReward::OnClickNoThank() {
  if (m_chosen) return;
  m_chosen = true;
  int level = LevelPlaying();
  if (GAWrapper* w = GAWrapper::Instance()) w->PE_ClickCoinRewardVideo(level, false);
  Ads* ads = Ads::Instance();
  // An interstitial is tried only on this path, and only if the ads component allows one for this
  // level; otherwise the popup leaves at once.
  if (!ads || !ads->CanPlayInterstitial(level)) {
    NextLevel(false);
    return;
  }
  Log::Info("Play ads");
  Ref<CoinReward> self = this;
  // The level is captured now so that the records below name the level just played. They are
  // written even if the popup has gone; only the move to the next level needs it alive.
  ads->ShowInterstitial([self, level](bool isReqSucc, bool, Advertiser) {
    if (isReqSucc) {
      if (Ads* a = Ads::Instance()) a->PlayedInterstitialAds(level);
      if (GAWrapper* w = GAWrapper::Instance()) w->PE_SuccessPageInterstitialOnClickNext(level);
    }
    if (self) self->NextLevel(false);
  });
}

// The flag tells whether a fly has already shown the coins. If true, the level changes at once; if
// false, NextLevelCo plays its clip for 1.1 s and then reveals them.
void CoinReward::NextLevel(bool coin) {
  if (TouchMask) TouchMask->SetActive(true);
  if (coin) {
    if (GamePlay* game = GamePlay::Instance()) game->NextLevel();
    return;
  }
  StartRoutine(NextLevelCo());
}

Routine CoinReward::NextLevelCo() {
  if (Anim) Anim->Play("Coin_NoThank", 0, 0);
  co_await WaitSeconds(kClipWait);
  if (GamePlay* game = GamePlay::Instance()) game->NextLevel();
  // Stored as the popup opened; the counters show them now, as the next level starts.
  m_held->ShowAll();
}
