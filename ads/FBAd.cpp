/*
 * Serves ads from one StandInAd object per identifier, with callbacks that answer the mediator's
 * tasks. Init creates and loads the interstitials at once and the rewarded ads one placement at a
 * time, while a banner view is made anew for each accepted ShowBanner. An index means the same
 * position in the identifier list and in the ad list, so both must keep the same order. Each ad
 * kind has one stored task; callbacks look at it when they fire, and a request that cannot be
 * shown goes on through ReqNextAd.
 */
#include "ads/FBAd.h"

#include <algorithm>

#include "ads/Ads.h"
#include "ads/Logger.h"
#include "ads/UIBanner.h"
#include "platform/Format.h"
#include "platform/Random.h"
#include "platform/ads/AdNetworkSettings.h"
#include "platform/ads/StandInAd.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "platform/device/DeviceInfo.h"

namespace {
constexpr const char* kNet = AdNetworks::kFacebook;

void FBAdEvent(AdAction action, AdKind kind, const std::string& id) { AnalyticsSdk::Ad(action, kind, "fb ad", id); }
}  // namespace

void FBAd::InitSdkParams() {
  // On other platforms the identifier lists are left as they were.
  if (!DeviceInfo::IsAndroid()) return;
  id_banners = {"fake-fb/banner-1", "fake-fb/banner-2", "fake-fb/banner-3"};
  id_interstitials = {"fake-fb/interstitial-1", "fake-fb/interstitial-2", "fake-fb/interstitial-3"};
  rewardIds = {
      {AdPlacement::HintReward, {"fake-fb/rewarded-hint-1", "fake-fb/rewarded-hint-2"}},
      {AdPlacement::PutFire, {"fake-fb/rewarded-put-1", "fake-fb/rewarded-put-2"}},
      {AdPlacement::CoinReward, {"fake-fb/rewarded-mcoin-1", "fake-fb/rewarded-mcoin-2"}},
      {AdPlacement::HouseReward, {"fake-fb/rewarded-hous-1", "fake-fb/rewarded-hous-2"}},
  };
}

// Points into rewardIds, so the result holds until that list changes. Null means that the
// placement has no identifiers of its own.
const std::vector<std::string>* FBAd::RewardIds(AdPlacement p) const {
  for (const auto& [placement, ids] : rewardIds)
    if (placement == p) return &ids;
  return nullptr;
}

// Use the pointer at once: adding another placement to rewards may move the entries and leave it
// dangling. Null also covers a placement that Init has not reached yet.
std::vector<std::shared_ptr<StandInAd>>* FBAd::Rewards(AdPlacement p) {
  for (auto& [placement, ads] : rewards)
    if (placement == p) return &ads;
  return nullptr;
}

std::string FBAd::GetPlacementId(AdPlacement placement, int idx) const {
  const std::vector<std::string>* list = nullptr;
  if (placement == AdPlacement::Interstitial) list = &id_interstitials;
  else if (placement == AdPlacement::Banner) list = &id_banners;
  else list = RewardIds(placement);
  // With three banner identifiers the indexes 0 to 2 are valid; 3 or -1 gives an empty text
  // instead of reading outside the list.
  if (!list || idx < 0 || idx >= int(list->size())) return "";
  return (*list)[size_t(idx)];
}

Routine FBAd::Init() {
  // The ads have to exist first, since LoadInterstitial walks the list made here.
  InitInterstitial();
  LoadInterstitial();
  co_await WaitSeconds(Random::Range(1.0f, 2.5f));
  // Looked up after the pause because the mediator may have gone in the meantime.
  Ads* ads = Ads::Instance();
  if (!ads) co_return;
  // A copy, so the loop stays valid across its pauses even if the mediator's own list changes.
  const std::vector<AdPlacement> placements = ads->rewardedVideoPlacements;
  for (AdPlacement p : placements) {
    const std::vector<std::string>* ids = RewardIds(p);
    if (!ids) continue;
    auto made = InitRewardedVideoOne(p, *ids);
    // A repeated Init replaces the placement's ads in place. A second entry for the same placement
    // would not be found, as Rewards stops at the first match.
    if (auto* slot = Rewards(p)) *slot = std::move(made);
    else rewards.emplace_back(p, std::move(made));
    co_await WaitSeconds(Random::Range(1.0f, 2.5f));
  }
}

void FBAd::InitInterstitial() {
  // Without this a second call would append to the old ads, and positions would no longer match
  // id_interstitials.
  interstitialAds.clear();
  for (const std::string& id : id_interstitials) {
    auto ad = StandInAd::Create(kNet, StandInAdKind::Interstitial, id);
    // The callbacks hold their own copy of the identifier, because they run long after the loop
    // variable has gone.
    ad->OnLoaded = [id] {
      Logger::Log("Interstitial ad loaded.");
      FBAdEvent(AdAction::Loaded, AdKind::Interstitial, id);
    };
    ad->OnFailedToLoad = [](const std::string& error) {
      Logger::Log("Interstitial ad failed to load with error: " + error);
    };
    ad->OnImpression = [] { Logger::Log("Interstitial ad logged impression."); };
    ad->OnClicked = [id] {
      Logger::Log("Interstitial ad clicked.");
      FBAdEvent(AdAction::Clicked, AdKind::Interstitial, id);
    };
    // Closing is what completes an interstitial task, as there is no reward to wait for. The
    // reload then covers all slots not loaded at that moment, including ones whose earlier load
    // failed.
    ad->OnClosed = [this] {
      Logger::Log("Interstitial ad closed.");
      if (m_interstitialTask) m_interstitialTask->OnAdCompletedSuccess(::Advertiser::FBAd);
      LoadInterstitial();
    };
    interstitialAds.push_back(ad);
  }
}

void FBAd::LoadInterstitial() {
  for (size_t i = 0; i < interstitialAds.size(); i++) {
    // Leaves an ad that is ready untouched and asks just for the empty slots, so calling this
    // repeatedly does not discard loaded ads.
    if (interstitialAds[i]->IsLoaded()) continue;
    FBAdEvent(AdAction::Request, AdKind::Interstitial, GetPlacementId(AdPlacement::Interstitial, int(i)));
    interstitialAds[i]->Load();
  }
}

// Creates the ads of one placement and starts loading them at once. The returned list follows the
// order of the identifiers, which ShowRewardedVideo relies on.
std::vector<std::shared_ptr<StandInAd>> FBAd::InitRewardedVideoOne(AdPlacement, const std::vector<std::string>& ids) {
  std::vector<std::shared_ptr<StandInAd>> out;
  for (const std::string& id : ids) {
    auto ad = StandInAd::Create(kNet, StandInAdKind::Rewarded, id);
    // The close callback is stored inside the ad itself. Capturing the shared pointer there would
    // make the ad own itself and keep it from being freed, so it takes the plain one.
    StandInAd* raw = ad.get();
    ad->OnLoaded = [id] {
      Logger::Log("RewardedVideo ad loaded.");
      FBAdEvent(AdAction::Loaded, AdKind::RewardedVideo, id);
    };
    ad->OnFailedToLoad = [](const std::string& error) {
      Logger::Log("RewardedVideo ad failed to load with error: " + error);
    };
    ad->OnImpression = [] { Logger::Log("RewardedVideo ad logged impression."); };
    ad->OnClicked = [id] {
      Logger::Log("RewardedVideo ad clicked.");
      FBAdEvent(AdAction::Clicked, AdKind::RewardedVideo, id);
    };
    ad->OnVideoComplete = [this] {
      if (m_rewardedTask) m_rewardedTask->OnAdCompletedSuccess(true, ::Advertiser::FBAd);
      Logger::Log("RewardedVideo ad complete.");
    };
    ad->OnRewardEarned = [this, id](double, const std::string&) {
      if (m_rewardedTask) m_rewardedTask->OnAdCompletedSuccess(true, ::Advertiser::FBAd);
      FBAdEvent(AdAction::RewardReceived, AdKind::RewardedVideo, id);
      Logger::Log("RewardedVideo ad Succeed.");
    };
    // Runs on each close, also when OnVideoComplete or OnRewardEarned has already reported true.
    // For a viewer who leaves early this false is the answer. The same ad is then loaded again for
    // the next request.
    ad->OnClosed = [this, raw, id] {
      if (m_rewardedTask) m_rewardedTask->OnAdCompletedSuccess(false, ::Advertiser::FBAd);
      Logger::Log("RewardedVideo ad closed.");
      raw->Load();
      FBAdEvent(AdAction::Request, AdKind::RewardedVideo, id);
    };
    ad->Load();
    FBAdEvent(AdAction::Request, AdKind::RewardedVideo, id);
    out.push_back(ad);
  }
  return out;
}

// Returns true once the ad is on screen; the task is answered when it closes. The task is stored
// first because the close callback reads the member and not a captured copy.
bool FBAd::ShowInterstitial(const AdTaskPtr& task, int idIdx) {
  m_interstitialTask = task;
  // An interstitial task carries the placement Banner, so the events name the banner identifier.
  const std::string unit = GetPlacementId(task->Placement, idIdx);
  // The order of the tests matters: the index is checked before it is used, and Show runs just for
  // a loaded ad. A Show that returns false takes the same failure path as a missing ad.
  if (idIdx >= 0 && idIdx < int(interstitialAds.size()) && interstitialAds[size_t(idIdx)]->IsLoaded() &&
      interstitialAds[size_t(idIdx)]->Show()) {
    FBAdEvent(AdAction::Show, AdKind::Interstitial, unit);
    Logger::Log(Format("ShowInterstitial-done:{0}_{1}", EnumName(::Advertiser::FBAd), idIdx));
    return true;
  }
  // Refills the empty slots before the task moves on, so a later attempt has a chance to find one
  // loaded.
  LoadInterstitial();
  FBAdEvent(AdAction::FailedShow, AdKind::Interstitial, unit);
  task->ReqNextAd();
  return false;
}

// Tries exactly one ad, the one at the given index, and leaves the choice of the next to the task.
// With two hint identifiers, 0 and 1 can show, while 2 goes straight to the failure path, as does
// a placement without ads.
bool FBAd::ShowRewardedVideo(const AdTaskPtr& task, int idIdx) {
  m_rewardedTask = task;
  const std::string unit = GetPlacementId(task->Placement, idIdx);
  std::vector<std::shared_ptr<StandInAd>>* list = Rewards(task->Placement);
  if (list && idIdx >= 0 && idIdx < int(list->size())) {
    StandInAd* ad = (*list)[size_t(idIdx)].get();
    if (ad->IsLoaded() && ad->Show()) {
      FBAdEvent(AdAction::Show, AdKind::RewardedVideo, unit);
      Logger::Log(Format("ShowRewardedVideo-done:{0}_{1}", EnumName(::Advertiser::FBAd), idIdx));
      return true;
    }
    // Asked again because a loaded ad can also arrive here when its Show failed; that one needs no
    // new request.
    if (!ad->IsLoaded()) {
      ad->Load();
      FBAdEvent(AdAction::Request, AdKind::RewardedVideo, unit);
    }
  }
  FBAdEvent(AdAction::FailedShow, AdKind::RewardedVideo, unit);
  task->ReqNextAd();
  return false;
}

// One loaded ad at any index is enough, so a show at a particular index can still fail. Before
// Init has made the placement's ads the answer is false.
bool FBAd::IsRewardedVideoReady(AdPlacement placement) {
  std::vector<std::shared_ptr<StandInAd>>* list = Rewards(placement);
  if (!list) return false;
  return std::any_of(list->begin(), list->end(), [](const auto& ad) { return ad->IsLoaded(); });
}

bool FBAd::ShowBanner(const AdTaskPtr& task, int idIdx) {
  if (m_bannerTask) return true;  // a request is loading: this task is neither kept nor answered
  m_bannerTask = task;
  // Removes the earlier view first, so that two banners are not held at once.
  HideBanner();
  // Without identifiers the clamp below would have an upper bound of -1, so the task moves on here
  // and the pending state is cleared.
  if (id_banners.empty()) {
    task->ReqNextAd();
    m_bannerTask = nullptr;
    return false;
  }
  // An index out of range picks the nearest banner: with three identifiers 5 becomes 2 and -1
  // becomes 0. The list is then padded with nulls up to that position.
  const int i = std::clamp(idIdx, 0, int(id_banners.size()) - 1);
  while (int(banners.size()) < i + 1) banners.push_back(nullptr);
  const std::string id = id_banners[size_t(i)];
  auto view = StandInAd::Create(kNet, StandInAdKind::Banner, id);
  StandInAd* raw = view.get();
  view->OnLoaded = [this, raw, id, i] {
    Logger::Log("FacebookBannerAd view loaded.");
    if (UIBanner* strip = UIBanner::Instance()) strip->ResetSize(35);
    // Read when the load finishes, not when it was requested, since banners may have been switched
    // off in between. The task is told of success in either case.
    if (Ads::CanShowBanner) raw->Show();
    if (m_bannerTask) m_bannerTask->OnAdCompletedSuccess(::Advertiser::FBAd);
    // Ends the pending state; until then further ShowBanner calls return early.
    m_bannerTask = nullptr;
    FBAdEvent(AdAction::Loaded, AdKind::Banner, id);
    FBAdEvent(AdAction::Show, AdKind::Banner, id);
    Logger::Log(Format("ShowBanner-done:{0}_{1}", EnumName(::Advertiser::FBAd), i));
  };
  view->OnFailedToLoad = [this, id](const std::string& error) {
    Logger::Log("Ad view failed to load with error: " + error);
    // A failed load comes after ShowBanner has already returned true, so the task can be moved on
    // just from here.
    if (m_bannerTask) m_bannerTask->ReqNextAd();
    m_bannerTask = nullptr;
    FBAdEvent(AdAction::FailedShow, AdKind::Banner, id);
  };
  view->OnImpression = [] { Logger::Log("Ad view logged impression."); };
  view->OnClicked = [id] {
    Logger::Log("Ad view clicked.");
    FBAdEvent(AdAction::Clicked, AdKind::Banner, id);
  };
  // Stored before loading, because the callbacks hold a plain pointer and this list is what keeps
  // the view alive.
  banners[size_t(i)] = view;
  view->Load();
  return true;
}

void FBAd::HideBanner() {
  for (auto& b : banners) {
    if (b) b->Destroy();
    // The slot stays in the list as null, so positions hold and a second call skips it.
    b = nullptr;
  }
}

FBAd::~FBAd() {
  // Nothing this adapter made may call it back once it is gone.
  HideBanner();
  for (auto& ad : interstitialAds) ad->Destroy();
  for (auto& [placement, list] : rewards)
    for (auto& ad : list) ad->Destroy();
}

// Ends the ads but leaves the interstitial and rewarded lists filled, so the destructor calls
// Destroy on the same ads again.
void FBAd::OnDestroy() {
  HideBanner();
  for (auto& ad : interstitialAds) ad->Destroy();
  for (auto& [placement, list] : rewards)
    for (auto& ad : list) ad->Destroy();
  Logger::Log("FBAd was destroyed!");
}
