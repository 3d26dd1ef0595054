/*
 * Keeps a pool of ad objects per kind, index for index with the unit lists, and loads them again
 * after use. InitSdkParams must fill the unit lists before Init makes the first requests. The
 * interstitial and rewarded show methods store the task, then either start a loaded ad, whose
 * handlers report to that task later, or tell the task to go on. Banners work the other way round:
 * showing starts a load, and the loaded handler makes the view visible. Many handlers capture
 * this, so the ads have to be destroyed with the adapter.
 */
#include "ads/AdMob.h"

#include <cmath>

#include "ads/Ads.h"
#include "ads/Logger.h"
#include "ads/UIBanner.h"
#include "analytics/GAWrapper.h"
#include "framework/CUtils.h"
#include "platform/Format.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/ads/AdNetworkSettings.h"
#include "platform/ads/NetworkSdk.h"
#include "platform/ads/StandInAd.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "platform/device/DeviceInfo.h"

namespace {
constexpr const char* kAdMobNet = AdNetworks::kGoogle;

void AdMobEvent(AdAction action, AdKind kind, const std::string& unit) { AnalyticsSdk::Ad(action, kind, "admob", unit); }

// Spreads the preloads. Init waits this long before each rewarded request, so with the six default
// placements the last one goes out roughly 6 to 15 seconds after the interstitial request.
float RandomWait() { return Random::Range(1.0f, 2.5f); }
}  // namespace

void AdMob::InitSdkParams() {
  // On other platforms the lists stay empty by default: nothing is preloaded, and the show methods
  // send their task on to the next network.
  if (!DeviceInfo::IsAndroid()) return;
  // Obviously fake identifiers: the stand-in network answers to any name.
  appid = "fake-admob-app~douse";
  unitid_banners = {"fake-admob/banner-1"};
  interstitialIds = {"fake-admob/interstitial-1"};
  rewardUnitIds = {
      {AdPlacement::HintReward, {"fake-admob/rewarded-hint"}},
      {AdPlacement::PutFire, {"fake-admob/rewarded-put"}},
      {AdPlacement::CoinReward, {"fake-admob/rewarded-mcoin"}},
      {AdPlacement::HouseReward, {"fake-admob/rewarded-hous"}},
  };
}

void AdMob::SwitchToTestUnits() {
  const std::string os = DeviceInfo::IsAndroid() ? "android" : "ios";
  for (auto& u : unitid_banners) u = "test-admob-" + os + "/banner";
  for (auto& u : interstitialIds) u = "test-admob-" + os + "/interstitial";
  for (auto& [placement, ids] : rewardUnitIds)
    for (auto& u : ids) u = "test-admob-" + os + "/rewarded";
}

Routine AdMob::Init() {
  // Has to come before the first request: an ad object gets its unit when it is created, so a
  // later switch would not reach it.
  if (Ads::DEBUG) SwitchToTestUnits();
  // The answer may come after this adapter is gone: it only logs.
  NetworkSdk::Initialize(kAdMobNet, [](bool ok) { OnInitComplete(ok); });
  RequestInterstitial();
  co_await WaitSeconds(RandomWait());
  Ads* ads = Ads::Instance();
  if (!ads) co_return;
  // A copy, because the loop suspends between items and must not depend on the mediator's vector
  // staying unchanged meanwhile.
  const std::vector<AdPlacement> placements = ads->rewardedVideoPlacements;
  for (AdPlacement p : placements) {
    // A placement without units of its own (the skip) preloads the first placement's units, as its
    // first request would; without any rewarded unit (the desktop) nothing loads.
    if (rewardUnitIds.empty()) break;
    RequestRewardAd(p);
    co_await WaitSeconds(RandomWait());
  }
}

void AdMob::OnInitComplete(bool ok) {
  Log::Info(std::string("admob OnInitComplete ") + (ok ? "ready" : "not ready"));
  Log::Info(std::string("Adapter: GoogleMobileAds ") + (ok ? "is initialized." : "not ready."));
}

std::string AdMob::GetPlacementId(AdPlacement placement, int idx) const {
  const std::vector<std::string>* list = nullptr;
  if (placement == AdPlacement::Interstitial) list = &interstitialIds;
  else if (placement == AdPlacement::Banner) list = &unitid_banners;
  else list = RewardUnitsFor(placement);
  // ParseCfg does not compare an index with the length of the unit list, so an order such as "a5"
  // asks for index 4 even when there is one unit. Such an index yields "" here.
  if (!list || idx < 0 || idx >= int(list->size())) return "";
  return (*list)[size_t(idx)];
}

const std::vector<std::string>* AdMob::RewardUnits(AdPlacement p) const {
  for (const auto& [placement, ids] : rewardUnitIds)
    if (placement == p) return &ids;
  return nullptr;
}

// A placement without units of its own (the skip, the revive) shows the first placement's units, and
// its events name them.
const std::vector<std::string>* AdMob::RewardUnitsFor(AdPlacement p) const {
  // The fallback is the first entry of this adapter's own table, HintReward on Android, not the
  // mediator's first placement. SkipReward therefore gets the hint unit.
  if (const std::vector<std::string>* ids = RewardUnits(p)) return ids;
  return rewardUnitIds.empty() ? nullptr : &rewardUnitIds.front().second;
}

std::vector<std::shared_ptr<StandInAd>>* AdMob::Rewards(AdPlacement p) {
  for (auto& [placement, ads] : rewards)
    if (placement == p) return &ads;
  return nullptr;
}

// ----- interstitials -----

void AdMob::RequestInterstitial() {
  for (size_t i = 0; i < interstitialIds.size(); i++) {
    if (i >= interstitials.size()) {
      const std::string unit = interstitialIds[i];
      auto ad = StandInAd::Create(kAdMobNet, StandInAdKind::Interstitial, unit);
      // An interstitial request is answered when the ad closes, not when it opens, so the caller's
      // callback runs after the player is done with it. The request at the end gets an ad ready
      // for the next time.
      ad->OnClosed = [this] {
        if (m_interstitialTask) m_interstitialTask->OnAdCompletedSuccess(::Advertiser::AdMob);
        Log::Info("HandleAdClosed event received. sender: InterstitialAd, args: EventArgs");
        RequestInterstitial();
      };
      ad->OnOpening = [unit] { AdMobEvent(AdAction::Show, AdKind::Interstitial, unit); };
      ad->OnLeavingApplication = [unit] { AdMobEvent(AdAction::Clicked, AdKind::Interstitial, unit); };
      interstitials.push_back(ad);
    }
    // Loaded ads are left alone, so a repeated call loads only what is missing.
    if (!interstitials[i]->IsLoaded()) interstitials[i]->Load();
  }
}

bool AdMob::ShowInterstitial(const AdTaskPtr& task, int idIdx) {
  // Stored before Show, because the closed handler reports to whatever task this member holds.
  m_interstitialTask = task;
  if (idIdx >= 0 && idIdx < int(interstitials.size()) && interstitials[size_t(idIdx)]->IsLoaded() &&
      interstitials[size_t(idIdx)]->Show()) {
    Logger::Log(Format("ShowInterstitial-done:{0}_{1}", EnumName(::Advertiser::AdMob), idIdx));
    Logger::Log(interstitialIds[size_t(idIdx)]);
    return true;
  }
  // Loads for later requests only; the current task does not wait for it and moves on to its next
  // attempt.
  RequestInterstitial();
  // The task carries the placement Banner: the event names the interstitial unit that was asked for.
  AdMobEvent(AdAction::FailedShow, AdKind::Interstitial, GetPlacementId(AdPlacement::Interstitial, idIdx));
  task->ReqNextAd();
  return false;
}

void AdMob::ResetInterstitialIds(int) {
  // The pool is emptied so that RequestInterstitial builds new objects from the current
  // interstitialIds; existing objects would keep the unit they were made with.
  for (auto& ad : interstitials) ad->Destroy();
  interstitials.clear();
  RequestInterstitial();
}

// ----- rewarded videos -----

void AdMob::RequestRewardAd(AdPlacement placement) {
  std::vector<std::shared_ptr<StandInAd>>* list = Rewards(placement);
  // The first request for a placement builds its pool, later ones reuse it. SkipReward gets ad
  // objects under its own key even though they carry the hint unit. Without any rewarded unit an
  // empty pool is stored and nothing loads.
  if (!list) {
    const std::vector<std::string>* ids = RewardUnitsFor(placement);
    std::vector<std::shared_ptr<StandInAd>> made;
    if (ids) {
      for (size_t i = 0; i < ids->size(); i++) {
        const std::string u = (*ids)[i];
        auto ad = StandInAd::Create(kAdMobNet, StandInAdKind::Rewarded, (*ids)[i]);
        ad->OnOpening = [u] {
          if (GAWrapper* ga = GAWrapper::Instance()) ga->StartRewardTimer(u);
        };
        // When the reward arrives before the close, this report is the task's first and (true,
        // true) stands; the (true, false) from the closed handler is then dropped. A video closed
        // without a reward gives only the latter.
        ad->OnRewardEarned = [this, u](double amount, const std::string& type) {
          if (m_rewardedTask) m_rewardedTask->OnAdCompletedSuccess(true, ::Advertiser::AdMob);
          Logger::Log("User rewarded with: " + ToString(amount) + " " + type);
          AdMobEvent(AdAction::RewardReceived, AdKind::RewardedVideo, u);
        };
        ad->OnClosed = [this, u, placement] {
          int64_t duration = 0;
          if (GAWrapper* ga = GAWrapper::Instance()) duration = ga->StopRewardTimer(u);
          AnalyticsSdk::Ad(AdAction::Show, AdKind::RewardedVideo, "admob", u, duration);
          Logger::Log("ads Close");
          // Looks the pool up again by placement instead of holding a pointer to it, since adding
          // another placement can move the elements of rewards.
          RequestRewardAd(placement);
          if (m_rewardedTask) m_rewardedTask->OnAdCompletedSuccess(false, ::Advertiser::AdMob);
        };
        made.push_back(ad);
      }
    }
    rewards.emplace_back(placement, std::move(made));
    list = &rewards.back().second;
  }
  for (auto& ad : *list)
    if (!ad->IsLoaded()) ad->Load();
}

bool AdMob::ShowRewardedVideo(const AdTaskPtr& task, int idIdx) {
  m_rewardedTask = task;
  std::vector<std::shared_ptr<StandInAd>>* list = Rewards(task->Placement);
  if (list && idIdx >= 0 && idIdx < int(list->size()) && (*list)[size_t(idIdx)]->IsLoaded() &&
      (*list)[size_t(idIdx)]->Show()) {
    Logger::Log(Format("ShowRewardedVideo-done:{0}_{1}", EnumName(::Advertiser::AdMob), idIdx));
    return true;
  }
  // For a placement not requested before, this also creates the pool, so a later attempt can find
  // a video there.
  RequestRewardAd(task->Placement);
  AdMobEvent(AdAction::FailedShow, AdKind::RewardedVideo, GetPlacementId(task->Placement, idIdx));
  task->ReqNextAd();
  return false;
}

// Reads the state and starts no load: the answer is false until Init or a failed show has
// requested this placement and one of its videos has loaded.
bool AdMob::IsRewardedVideoReady(AdPlacement placement) {
  std::vector<std::shared_ptr<StandInAd>>* list = Rewards(placement);
  if (!list) return false;
  for (auto& ad : *list)
    if (ad->IsLoaded()) return true;
  return false;
}

// ----- banners -----

bool AdMob::ShowBanner(const AdTaskPtr& task, int idIdx) {
  if (m_bannerTask) return true;  // a request is loading: this task is neither kept nor answered
  HideBanner();
  // A banner that loaded earlier is reused whatever idIdx asks for, and the task is answered
  // without a new load.
  if (m_currentBannerView) {
    m_currentBannerView->Show();
    if (task) task->OnAdCompletedSuccess(::Advertiser::AdMob);
    m_bannerTask = nullptr;
    return true;
  }
  if (unitid_banners.empty()) {
    task->ReqNextAd();
    return false;
  }
  // Doubles as the mark of a pending load, so each handler that ends the load has to clear it.
  m_bannerTask = task;
  // Unlike the other ad kinds, an index outside the list is clamped instead of refused: with one
  // unit, index 3 loads unit 0.
  const int i = std::clamp(idIdx, 0, int(unitid_banners.size()) - 1);
  // Views are created in order up to i, so banners and unitid_banners share their indices. With no
  // views yet and i = 1, views 0 and 1 are made and only view 1 is loaded.
  while (int(banners.size()) < i + 1) {
    const int index = int(banners.size());
    const std::string unit = unitid_banners[size_t(index)];
    // The anchored adaptive size at full width; an iPad gets the standard banner (the stand-in network
    // reports the size it is configured with either way).
    [[maybe_unused]] const bool ipad = CUtils::IsIpad();
    auto view = StandInAd::Create(kAdMobNet, StandInAdKind::Banner, unit);
    // The handlers belong to the view itself; capturing the shared pointer in them would make the
    // view own itself and never be freed.
    StandInAd* raw = view.get();
    view->OnLoaded = [this, raw, index] { OnBannerLoaded(raw, index); };
    view->OnFailedToLoad = [this, raw, unit](const std::string& message) {
      AdMobEvent(AdAction::FailedShow, AdKind::Banner, unit);
      raw->Hide();
      // ReqNextAd acts one frame later, so the pending mark is already cleared when the next
      // attempt comes back to ShowBanner.
      if (m_bannerTask) m_bannerTask->ReqNextAd();
      m_bannerTask = nullptr;
      Log::Info("HandleFailedToReceiveAd event received with message: " + message);
    };
    view->OnOpening = [this, unit] {
      AdMobEvent(AdAction::Clicked, AdKind::Banner, unit);
      if (m_bannerTask) m_bannerTask->OnAdCompletedSuccess(::Advertiser::AdMob);
      m_bannerTask = nullptr;
    };
    view->OnClicked = view->OnOpening;
    banners.push_back(view);
  }
  banners[size_t(i)]->Load();
  // True means only that a load was started; the task hears the outcome from the handlers.
  return true;
}

void AdMob::OnBannerLoaded(StandInAd* view, int index) {
  const float s = NetworkSdk::DeviceScale(kAdMobNet);
  const float px = view->HeightInPixels();
  // A height of 150 pixels at scale 3 gives 150 - 15 * 3 = 105; a scale of practically 0 counts as
  // 1. This must precede the strip's resizing, which depends on it.
  Ads::BannerHeight = px - 15 * (std::fabs(s) < 0.0001f ? 1.0f : s);
  if (GAWrapper::IsShowUIBanner())
    if (UIBanner* strip = UIBanner::Instance()) strip->Show();
  if (UIBanner* strip = UIBanner::Instance()) {
    strip->ResetSize();
    strip->UpdateSize();
  }
  const int screen = DeviceInfo::ScreenHeight();
  Logger::Log(Format("{0} {1} {2}", screen, Ads::BannerBottomMargin,
                     screen - int(std::floor(px)) - int(std::floor(Ads::BannerBottomMargin))));
  for (auto& b : banners)
    if (b.get() == view) m_currentBannerView = b;
  // If the banner was hidden while loading, the view stays hidden but is remembered, and the next
  // ShowBanner can show it at once.
  if (Ads::CanShowBanner && m_currentBannerView) m_currentBannerView->Show();
  if (m_bannerTask) m_bannerTask->OnAdCompletedSuccess(::Advertiser::AdMob);
  m_bannerTask = nullptr;
  Logger::Log(Format("ShowBanner-done:{0}_{1}", EnumName(::Advertiser::AdMob), index));
  Logger::Log("admob-showbanner");
  Log::Info("HandleAdLoaded event received");
  Log::Info(Format("Ad Height: {0}, width: {1}", view->HeightInPixels(), view->WidthInPixels()));
  AdMobEvent(AdAction::Loaded, AdKind::Banner, view->Unit());
  AdMobEvent(AdAction::Show, AdKind::Banner, view->Unit());
}

void AdMob::HideBanner() {
  for (auto& b : banners) b->Hide();
}

AdMob::~AdMob() {
  // Nothing this adapter made may call it back once it is gone.
  OnDestroy();
  // OnDestroy leaves the rewarded ads alone, so they are destroyed here.
  for (auto& [placement, list] : rewards)
    for (auto& ad : list) ad->Destroy();
}

void AdMob::OnDestroy() {
  for (auto& ad : interstitials) ad->Destroy();
  for (auto& b : banners) b->Destroy();
  interstitials.clear();
  banners.clear();
  // This is a second owner of one of the banners; left set, it would keep a destroyed view for
  // ShowBanner to reuse.
  m_currentBannerView.reset();
}
