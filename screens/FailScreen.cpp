/*
 * Runs the screen shown after a failed level: a timed offer to revive by watching a rewarded
 * video, then a plain restart button. Show picks between these two states, and Countdown calls it
 * again with false when time runs out. Declining, or a video that fails, leads to Restart, which
 * zeroes the score; a rewarded video leads to GamePlay's Revive instead. m_countdown holds the
 * running timer and is cleared wherever that timer ends or is stopped.
 */
#include "screens/FailScreen.h"

#include <cmath>

#include "ads/Ads.h"
#include "analytics/GAWrapper.h"
#include "gameplay/GamePlay.h"
#include "platform/Log.h"
#include "platform/RoutineScheduler.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/TypeRegistry.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "screens/ProgressUI.h"
#include "screens/ResultScoreUI.h"

DOUSE_COMPONENT(FailScreen) {
  t.Field("Progress", &FailScreen::Progress);
  t.Field("ResultScoreUi", &FailScreen::ResultScoreUi);
  t.Field("ArriveUI", &FailScreen::ArriveUI);
  t.Field("NoArriveUI", &FailScreen::NoArriveUI);
  t.Field("IsArrive", &FailScreen::IsArrive);
  t.Field("BtnRestart", &FailScreen::BtnRestart);
  t.Field("NetworkFail", &FailScreen::NetworkFail);
  t.Field("BtnRevive", &FailScreen::BtnRevive);
  t.Field("BtnNoThanks", &FailScreen::BtnNoThanks);
  t.Field("NodeScore", &FailScreen::NodeScore);
  t.Field("NodeProgress", &FailScreen::NodeProgress);
  t.Field("NodeCountdown", &FailScreen::NodeCountdown);
  t.Field("CountdownText", &FailScreen::CountdownText);
  t.Field("CountdownProgress", &FailScreen::CountdownProgress);
  t.Operation("ClickRestart", &FailScreen::ClickRestart);
  t.Operation("ClickNoThanks", &FailScreen::ClickNoThanks);
  t.Operation("ClickVideoRevive", &FailScreen::ClickVideoRevive);
}

namespace {
void ShowFailPart(const Ref<SceneObject>& o, bool shown) {
  if (o) o->SetActive(shown);
}

bool Shown(const Ref<SceneObject>& o) { return o && o->ActiveSelf(); }

int FailedLevel() {
  GamePlay* game = GamePlay::Instance();
  return game ? game->CurrentLevel() : 1;
}
}  // namespace

void FailScreen::Awake() {
  UISingletonScreen<FailScreen>::Awake();
  Open();
}

// ArriveUI and NoArriveUI are switched only here, so changing IsArrive after Awake needs another
// Open; Show updates just the score and progress nodes.
void FailScreen::Open() {
  ShowFailPart(ArriveUI, IsArrive);
  ShowFailPart(NoArriveUI, !IsArrive);
  ShowFailPart(NodeScore, IsArrive);
  ShowFailPart(NodeProgress, !IsArrive);
  if (Progress) Progress->RefreshResultUI(false);
  for (auto& panel : ResultScoreUi)
    if (panel) panel->Refresh();
}

void FailScreen::Show(bool canRevive) {
  ShowFailPart(NetworkFail, false);
  ShowFailPart(BtnRestart, !canRevive);
  ShowFailPart(NodeCountdown, canRevive);
  ShowFailPart(BtnRevive, canRevive);
  ShowFailPart(BtnNoThanks, false);
  ShowFailPart(NodeScore, IsArrive && !canRevive);
  ShowFailPart(NodeProgress, !IsArrive);
  // Stopping any earlier timer first keeps a repeated Show(true) from leaving two countdowns
  // running.
  StopCountdown();
  if (!canRevive) return;
  if (CountdownText) CountdownText->SetText("5");
  if (CountdownProgress) CountdownProgress->FillAmount = 1;
  m_countdown = StartRoutine(Countdown());
}

bool FailScreen::CountdownRunning() const { return m_countdown && RoutineScheduler::IsRunning(m_countdown); }

void FailScreen::StopCountdown() {
  if (m_countdown) StopRoutine(m_countdown);
  m_countdown = {};
}

Routine FailScreen::Countdown() {
  float start = Time::GameTime();
  for (;;) {
    float t = Time::GameTime() - start;
    if (t > kCountdown) {
      // Cleared before Show, whose StopCountdown would otherwise stop the routine that is
      // executing this very line.
      m_countdown = {};
      Show(false);
      co_return;
    }
    if (t > kNoThanksAfter && !Shown(BtnNoThanks)) ShowFailPart(BtnNoThanks, true);
    if (CountdownProgress) CountdownProgress->FillAmount = Mathf::Clamp01((kCountdown - t) / kCountdown);
    // Rounded up, so 3.2 seconds left reads 4, and 0 appears only when exactly nothing is left.
    if (CountdownText) CountdownText->SetText(std::to_string(int(std::ceil(kCountdown - t))));
    co_await NextFrame();
  }
}

void FailScreen::ClickRestart() { Restart(true); }

void FailScreen::ClickNoThanks() {
  StopAllRoutines();
  m_countdown = {};
  ShowFailPart(BtnNoThanks, false);
  if (GAWrapper* w = GAWrapper::Instance()) w->PE_VideoReviveClick(false, FailedLevel());
  Restart(true);
}

// The level is read once, before the video, so the reward is recorded against the level that
// failed. The countdown has to stop first too: running out behind the video, it would call
// Show(false) and bring up the restart button.
void FailScreen::ClickVideoRevive() {
  const int level = FailedLevel();
  if (GAWrapper* w = GAWrapper::Instance()) w->PE_VideoReviveClick(true, level);
  // Answered: the count-down stops and the offer goes while the video plays.
  StopCountdown();
  ShowFailPart(NodeCountdown, false);
  ShowFailPart(BtnRevive, false);
  ShowFailPart(BtnNoThanks, false);
  Ads* ads = Ads::Instance();
  if (!ads) {
    StartRoutine(ReviveFailSequence());
    return;
  }
  Ref<FailScreen> self = this;
  ads->ShowRewardedVideo(
      [self, level](bool isReqSucc, bool isRewarded, Advertiser) {
        if (!self) return;  // play started again meanwhile, and the screen went with it
        // A video that was shown but earned no reward ends the same way as one that could not be
        // shown.
        if (!isReqSucc || !isRewarded) {
          self->StartRoutine(self->ReviveFailSequence());
          return;
        }
        if (Ads* a = Ads::Instance()) a->LastRewardVideoLevel = level;
        self->StartRoutine(self->ReviveSequence());
      },
      AdPlacement::Revive);
}

bool FailScreen::CanRevive() {
  Ads* ads = Ads::Instance();
  return GAWrapper::ShowAd() && ads && ads->IsRewardedVideoReady(AdPlacement::Revive);
}

void FailScreen::Restart(bool needAds) {
  int level = FailedLevel();
  Ads* ads = Ads::Instance();
  if (needAds && ads && ads->CanPlayInterstitial(level)) {
    Log::Info("Play ads");
    // Captures only the level, not the screen, because the restart below may have removed the
    // screen before this runs.
    ads->ShowInterstitial([level](bool isReqSucc, bool, Advertiser) {
      if (!isReqSucc) return;
      if (Ads* a = Ads::Instance()) a->PlayedInterstitialAds(level);
      if (GAWrapper* w = GAWrapper::Instance()) w->PE_FailPageInterstitialOnClickRestart(level);
    });
  }
  // At once, without waiting for the ad: the level restarts while the interstitial shows.
  GamePlay* game = GamePlay::Instance();
  if (!game) return;
  game->SetScore(0);
  game->Restart();
}

Routine FailScreen::ReviveSequence() {
  // Waits in real time, so a slowed or paused game clock does not hold up the revive.
  co_await WaitRealSeconds(0.1f);
  int level = FailedLevel();
  if (GAWrapper* w = GAWrapper::Instance()) {
    w->PE_VideoRevive(level);
    w->RE_VideRevive();
  }
  if (GamePlay* game = GamePlay::Instance()) game->Revive();
}

Routine FailScreen::ReviveFailSequence() {
  co_await WaitRealSeconds(0.1f);
  // No interstitial here: the player has just come from a rewarded video attempt.
  Restart(false);
}
