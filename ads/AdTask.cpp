/*
 * Runs a request as short coroutines on the mediator. ReqNextAd hands the next attempt to its
 * adapter, which either calls ReqNextAd again or reports an outcome. The first report closes the
 * task and starts the answer.
 */
#include "ads/AdTask.h"

#include <exception>

#include "ads/AdBase.h"
#include "ads/Ads.h"
#include "ads/Logger.h"

AdTask::AdTask(Ads* host, ::AdType type, std::shared_ptr<std::vector<AdShow>> adList, AdCallback callback)
    : AdType(type), Callback(std::move(callback)), AdList(std::move(adList)), m_host(host) {
  // A null list becomes an empty one, so the request still ends in a failure report.
  if (!AdList) AdList = std::make_shared<std::vector<AdShow>>();
}

namespace {
// The task is passed by value: this copy keeps it alive across the waits.
Routine NextAttempt(AdTaskPtr task, std::function<void()> exhausted) {
  co_await NextFrame();
  // Starts at -1, so two attempts use 0 and 1, and 2 ends the walk.
  task->CurrentAdIdx += 1;
  if (task->CurrentAdIdx >= int(task->AdList->size())) {
    exhausted();
    co_return;
  }
  task->Current = (*task->AdList)[size_t(task->CurrentAdIdx)];
  AdBase* ad = task->Current->AdBase;
  int idx = task->Current->IdIdx;
  if (!ad) {
    task->ReqNextAd();
  } else {
    switch (task->AdType) {
      case AdType::Banner: ad->ShowBanner(task, idx); break;
      case AdType::Interstitial: ad->ShowInterstitial(task, idx); break;
      case AdType::RewardedVideo: ad->ShowRewardedVideo(task, idx); break;
    }
  }
  co_await NextFrame();
}

Routine Answer(AdTaskPtr task, Ads* host, bool isReqSucc, bool isRewarded, Advertiser ad) {
  co_await NextFrame();
  // Comes before the callback, so the callback no longer finds this task among the running ones.
  if (host) host->OnTaskCompleted(task);
  if (task->Callback) {
    try {
      task->Callback(isReqSucc, isRewarded, ad);
    } catch (const std::exception& e) {
      Logger::LogWarning(std::string("ad callback failed: ") + e.what());
    } catch (...) {
      Logger::LogWarning("ad callback failed");
    }
  }
  co_await NextFrame();
}
}  // namespace

void AdTask::ReqNextAd() {
  if (!m_host) return;
  AdTaskPtr self = shared_from_this();
  m_host->StartRoutine(NextAttempt(self, [self] { self->Report(false, false, Advertiser::AdMob); }));
}

void AdTask::OnAdCompletedSuccess(Advertiser ad) { Report(true, false, ad); }

void AdTask::OnAdCompletedSuccess(bool isRewarded, Advertiser ad) { Report(true, isRewarded, ad); }

void AdTask::Report(bool isReqSucc, bool isRewarded, Advertiser ad) {
  if (m_isFinished) return;  // a later report of the same task is dropped
  // Set now, not in Answer, so a second report within the waiting frame is dropped too.
  m_isFinished = true;
  if (!m_host) return;
  m_host->StartRoutine(Answer(shared_from_this(), m_host, isReqSucc, isRewarded, ad));
}
