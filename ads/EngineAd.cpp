/*
 * Connects the mediator's tasks to a network that reports results by placement name. InitSdkParams
 * has to run before Init, which needs the game and rewarded identifiers to initialise the network
 * and load placements. A show call stores its task and, if the placement is not ready, passes the
 * task on at once with ReqNextAd. Otherwise it returns true when the ad has been started, and
 * OnUnityAdsDidFinish later finds the stored task by placement and answers it.
 */
#include "ads/EngineAd.h"

#include "ads/Logger.h"
#include "ads/UIBanner.h"
#include "platform/Format.h"
#include "platform/Random.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "platform/device/DeviceInfo.h"

namespace {
void AdEvent(AdAction action, AdKind kind, const std::string& placement) {
  AnalyticsSdk::Ad(action, kind, "Mirev Ads", placement);
}
}  // namespace

EngineAd::~EngineAd() {
  // The network was given a plain pointer to this object, so the registration must end before the
  // object does. The flag skips this when OnDestroy has already done it.
  if (m_listening) VendorAdsSdk::RemoveListener(this);
}

void EngineAd::InitSdkParams() {
  gameId = DeviceInfo::IsAndroid() ? "fake-vendor-game-android" : "fake-vendor-game-ios";
  placementId_banner = "banner";
  placementId_video = "video";
  // The order counts: the first entry is the fallback of the one-argument GetPlacementId, so
  // "hint" has to stay in front.
  rewardIds = {{AdPlacement::HintReward, "hint"},
               {AdPlacement::PutFire, "put"},
               {AdPlacement::CoinReward, "mcoin"},
               {AdPlacement::HouseReward, "hous"}};
}

Routine EngineAd::Init() {
  const bool supported = VendorAdsSdk::IsSupported();
  Logger::Log(std::string("Advertisement.isSupported: ") + (supported ? "True" : "False"));
  // On an unsupported platform nothing is registered or loaded.
  if (!supported) co_return;
  Logger::Log(gameId);
  VendorAdsSdk::Initialize(gameId);
  // The flag keeps a repeated Init from adding the same listener twice.
  if (!m_listening) VendorAdsSdk::AddListener(this);
  m_listening = true;
  VendorAdsSdk::Load(placementId_video);
  // The rewarded placements load 1 to 2.5 seconds after the video one. Members are read again
  // after the pause, so the adapter must still exist when the routine resumes.
  co_await WaitSeconds(Random::Range(1.0f, 2.5f));
  for (const auto& [placement, name] : rewardIds) VendorAdsSdk::Load(name);
  Logger::Log(std::string("Advertisement.isInitialized: ") + (VendorAdsSdk::IsInitialized() ? "True" : "False"));
}

// The index is ignored because each placement has a single identifier here. Unlike the overload
// below, an unknown placement gives an empty text and no fallback.
std::string EngineAd::GetPlacementId(AdPlacement placement, int) const {
  if (placement == AdPlacement::Interstitial) return placementId_video;
  if (placement == AdPlacement::Banner) return placementId_banner;
  for (const auto& [p, name] : rewardIds)
    if (p == placement) return name;
  return "";
}

// SkipReward has no entry and gets the first one, "hint". The result is empty while InitSdkParams
// has not filled the list.
std::string EngineAd::GetPlacementId(AdPlacement placement) const {
  for (const auto& [p, name] : rewardIds)
    if (p == placement) return name;
  return rewardIds.empty() ? "" : rewardIds.front().second;
}

bool EngineAd::IsRewardPlacementId(const std::string& placementId) const {
  for (const auto& [p, name] : rewardIds)
    if (name == placementId) return true;
  return false;
}

bool EngineAd::ShowBanner(const AdTaskPtr& task, int idIdx) {
  if (m_bannerTask) return true;  // a request is pending: this task is neither kept nor answered
  m_bannerTask = task;
  if (!VendorAdsSdk::IsReady(placementId_banner)) {
    AdEvent(AdAction::FailedShow, AdKind::Banner, placementId_banner);
    task->ReqNextAd();
    m_bannerTask = nullptr;
    return false;
  }
  VendorAdsSdk::SetBannerPositionBottomCenter();
  VendorAdsSdk::ShowBanner(placementId_banner);
  AdEvent(AdAction::Show, AdKind::Banner, placementId_banner);
  if (UIBanner* strip = UIBanner::Instance()) strip->ResetSize(0);
  Logger::Log(Format("ShowBanner-done:{0}_{1}", EnumName(::Advertiser::EngineAd), idIdx));
  return true;
}

void EngineAd::HideBanner() { VendorAdsSdk::HideBanner(); }

// True means that the show was started. Success or failure reaches the task through the finish
// notification, which is why the task is stored before the network is asked.
bool EngineAd::ShowInterstitial(const AdTaskPtr& task, int idIdx) {
  m_interstitialTask = task;
  const bool ready = VendorAdsSdk::IsReady(placementId_video);
  Logger::Log(std::string("[ShowInterstitial] Advertisement.IsReady: ") + (ready ? "True" : "False"));
  if (!ready) {
    AdEvent(AdAction::FailedShow, AdKind::Interstitial, placementId_video);
    task->ReqNextAd();
    return false;
  }
  VendorAdsSdk::Show(placementId_video);
  Logger::Log("videoId show ----------------------- ");
  AdEvent(AdAction::Show, AdKind::Interstitial, placementId_video);
  Logger::Log(Format("ShowInterstitial-done:{0}_{1}", EnumName(::Advertiser::EngineAd), idIdx));
  return true;
}

bool EngineAd::ShowRewardedVideo(const AdTaskPtr& task, int idIdx) {
  m_rewardedTask = task;
  // The same lookup serves the ready check, the show and the events, so a skip request is handled
  // as "hint" throughout.
  const std::string p = GetPlacementId(task->Placement);
  const bool ready = VendorAdsSdk::IsReady(p);
  Logger::Log(std::string("[ShowRewardedVideo] Advertisement.IsReady: ") + (ready ? "True" : "False"));
  // The events name the placement that shows: the skip, which has none of its own, shows the hint's.
  if (!ready) {
    AdEvent(AdAction::FailedShow, AdKind::RewardedVideo, p);
    task->ReqNextAd();
    return false;
  }
  VendorAdsSdk::Show(p);
  Logger::Log("-----------------------");
  AdEvent(AdAction::Show, AdKind::RewardedVideo, p);
  Logger::Log(Format("ShowRewardedVideo-done:{0}_{1}", EnumName(::Advertiser::EngineAd), idIdx));
  return true;
}

// Uses the same fallback as ShowRewardedVideo, so the answer for the skip is whether "hint" is
// ready.
bool EngineAd::IsRewardedVideoReady(AdPlacement placement) { return VendorAdsSdk::IsReady(GetPlacementId(placement)); }

// Routes a result by placement name to the stored task. Failed moves the task on to the next ad;
// for banners and interstitials other results count as success, while a rewarded video separates
// skipped from completed. A name that matches nothing is ignored.
void EngineAd::OnUnityAdsDidFinish(const std::string& placementId, VendorShowResult result) {
  if (placementId == placementId_banner) {
    if (m_bannerTask) {
      if (result == VendorShowResult::Failed) m_bannerTask->ReqNextAd();
      else m_bannerTask->OnAdCompletedSuccess(::Advertiser::EngineAd);
    }
    // Releasing the task ends the pending state, so the next ShowBanner is taken up again.
    m_bannerTask = nullptr;
  } else if (IsRewardPlacementId(placementId)) {
    if (result == VendorShowResult::Failed) {
      Logger::LogError("Video failed to show");
      if (m_rewardedTask) m_rewardedTask->ReqNextAd();
    } else if (result == VendorShowResult::Skipped) {
      Logger::LogWarning("Video was skipped - Do NOT reward the player");
      // The ad was shown, so the task ends as a success and no other network is tried, but the
      // false withholds the reward.
      if (m_rewardedTask) m_rewardedTask->OnAdCompletedSuccess(false, ::Advertiser::EngineAd);
    } else {
      Logger::Log("Video completed - Offer a reward to the player");
      if (m_rewardedTask) m_rewardedTask->OnAdCompletedSuccess(true, ::Advertiser::EngineAd);
      AdEvent(AdAction::RewardReceived, AdKind::RewardedVideo, placementId);
    }
    // Requested again whatever the result was, so that a later request can find the placement
    // ready.
    VendorAdsSdk::Load(placementId);
  } else if (placementId == placementId_video) {
    if (m_interstitialTask) {
      if (result == VendorShowResult::Failed) m_interstitialTask->ReqNextAd();
      else m_interstitialTask->OnAdCompletedSuccess(::Advertiser::EngineAd);
    }
  }
}

void EngineAd::OnDestroy() {
  if (m_listening) VendorAdsSdk::RemoveListener(this);
  // Keeps the destructor from removing the listener a second time.
  m_listening = false;
}
