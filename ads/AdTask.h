// One ad request in progress: walks its ordered list of attempts, one network after another, until one
// delivers, and reports exactly once, on the main loop, one frame after the outcome is known.
#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "ads/AdShow.h"
#include "ads/AdType.h"

class Ads;

class AdTask : public std::enable_shared_from_this<AdTask> {
 public:
  // The attempt list belongs to the mediator and is shared with it (a later rebuild refills it in place).
  AdTask(Ads* host, ::AdType type, std::shared_ptr<std::vector<AdShow>> adList, AdCallback callback);

  std::optional<AdShow> Current;
  ::AdType AdType;
  AdPlacement Placement = AdPlacement::Banner;  // the placement asked for (rewarded tasks)
  AdCallback Callback;
  std::shared_ptr<std::vector<AdShow>> AdList;
  int CurrentAdIdx = -1;

  bool IsFinished() const { return m_isFinished; }

  // Goes on with the next attempt one frame later (the mediator starts a task with it; an adapter calls
  // it when its attempt failed). An exhausted or empty list reports (false, false, AdMob).
  void ReqNextAd();
  // The attempt ended without reward: (true, false, ad).
  void OnAdCompletedSuccess(Advertiser ad);
  // The attempt ended: (true, isRewarded, ad). Only the first report of a task counts.
  void OnAdCompletedSuccess(bool isRewarded, Advertiser ad);

 private:
  void Report(bool isReqSucc, bool isRewarded, Advertiser ad);

  Ads* m_host;
  bool m_isFinished = false;
};

using AdTaskPtr = std::shared_ptr<AdTask>;
