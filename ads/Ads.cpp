/*
 * Creates the enabled adapters, turns order strings into attempt lists and starts tasks on them.
 * Awake creates the adapters before it sorts, since ParseCfg drops tokens whose adapter does not
 * exist. Each show method reads its order string again, starts a task through Run and returns; the
 * outcome arrives in the callback on a later frame. Interstitial pacing is separate state, tested
 * by CanPlayInterstitial and updated by PlayedInterstitialAds.
 */
#include "ads/Ads.h"

#include <algorithm>
#include <cctype>

#include "ads/AdBase.h"
#include "ads/AdsAdapters.h"
#include "ads/AdsDump.h"
#include "ads/AdsRemoteConfig.h"
#include "ads/ToastMessage.h"
#include "analytics/GAWrapper.h"
#include "framework/ComponentSingleton.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/TypeRegistry.h"

DOUSE_COMPONENT(Ads) { t.Field("LastRewardVideoLevel", &Ads::LastRewardVideoLevel); }

namespace {
bool IsBlank(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }

bool Contains(const std::vector<Advertiser>& list, Advertiser a) {
  return std::find(list.begin(), list.end(), a) != list.end();
}

// Removes attempts in place and keeps the order of the rest, which is the order in which networks
// are tried.
void DropDisabled(std::vector<AdShow>& list, const std::vector<Advertiser>& disabled) {
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](const AdShow& s) { return !s.AdBase || Contains(disabled, s.AdBase->Advertiser()); }),
             list.end());
}

// The 1-based index after the network letter, stored 0-based; anything unreadable is the first unit.
int ParseIndex(const std::string& rest) {
  if (rest.empty()) return 0;
  size_t i = 0;
  if (rest[0] == '+' || rest[0] == '-') i = 1;
  if (i >= rest.size()) return 0;
  long long v = 0;
  for (; i < rest.size(); i++) {
    if (!std::isdigit(static_cast<unsigned char>(rest[i]))) return 0;
    v = v * 10 + (rest[i] - '0');
    // Checked after each digit, so v stays small enough that the next multiplication cannot
    // overflow, however long the text is.
    if (v > 2147483647LL) return 0;  // not a 32-bit integer
  }
  if (rest[0] == '-') v = -v;
  // "2" gives 1, while "0" and "-3" would fall below zero and give 0.
  return std::max(0, int(v - 1));
}
}  // namespace

namespace {
int64_t NowMs() { return Ads::Clock ? Ads::Clock() : Time::NowUnixMs(); }
}  // namespace

Ads* Ads::Instance() { return ComponentSingleton<Ads>::Instance(); }

void Ads::Awake() {
  // A second instance fails the claim and leaves with m_started false, so its OnDestroy does not
  // release the real one.
  if (!ComponentSingleton<Ads>::Claim(this, true)) return;
  m_started = true;
  ToastMessage::Instance().Init();
  AdsRemoteConfig::Init();
  m_ads.clear();
  for (Advertiser kind : {Advertiser::AdMob, Advertiser::FBAd, Advertiser::EngineAd}) {
    if (Contains(adDisabled, kind)) continue;
    std::unique_ptr<AdBase> ad = AdsAdapters::Create(kind);
    if (!ad) continue;
    AdBase* raw = ad.get();
    m_ads.push_back(std::move(ad));
    // The identifiers have to be in place first, because Init requests ads with them.
    raw->InitSdkParams();
    StartRoutine(raw->Init());
  }
  SortBanner();
  SortInterstitial();
  SortRewardedVideo();
  InitControl();
  AdsDump::Install();
}

void Ads::OnDestroy() {
  if (!m_started) return;
  for (auto& ad : m_ads) ad->OnDestroy();
  ComponentSingleton<Ads>::Release(this);
}

AdBase* Ads::FindAdapter(Advertiser kind) const {
  for (const auto& ad : m_ads)
    if (ad->Advertiser() == kind) return ad.get();
  return nullptr;
}

std::vector<AdShow> Ads::ParseCfg(const std::string& cs) {
  // m_tmp is scratch space, cleared on each call; the caller gets a copy.
  m_tmp.clear();
  size_t start = 0;
  for (;;) {
    size_t comma = cs.find(',', start);
    std::string token = cs.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    std::transform(token.begin(), token.end(), token.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (!token.empty()) {
      std::optional<Advertiser> kind;
      if (token[0] == 'a') kind = Advertiser::AdMob;
      else if (token[0] == 'f') kind = Advertiser::FBAd;
      else if (token[0] == 'u') kind = Advertiser::EngineAd;
      if (kind) {
        // With only the AdMob adapter created, "A2,f1,x" yields the single attempt AdMob_1: f has
        // no adapter and x names no network.
        if (AdBase* ad = FindAdapter(*kind)) m_tmp.push_back(AdShow{ad, ParseIndex(token.substr(1))});
      }
    }
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return m_tmp;
}

std::string Ads::Join(const std::vector<AdShow>& list) {
  std::string out;
  for (const AdShow& s : list) {
    if (!out.empty()) out += ",";
    out += s.ToString();
  }
  return out;
}

void Ads::SortBanner() {
  std::string cfg = AdsRemoteConfig::GetBannerOrder();
  Log::Info("SortBanner: " + cfg);
  // A blank order keeps the list already in use, and an unchanged one is not parsed again.
  if (IsBlank(cfg) || cfg == m_lastBannerCfg) return;
  // The shared vector is refilled, not replaced: a banner task under way holds the same vector and
  // goes on by index in the new content. Interstitials work alike.
  std::vector<AdShow> list = ParseCfg(cfg);
  DropDisabled(list, bannerDisabled);
  *m_bannerAds = std::move(list);
  m_lastBannerCfg = cfg;
}

void Ads::SortInterstitial() {
  std::string cfg = AdsRemoteConfig::GetInterstitialOrder();
  Log::Info("SortInterstitial: " + cfg);
  if (IsBlank(cfg) || cfg == m_lastInterstitialCfg) return;
  std::vector<AdShow> list = ParseCfg(cfg);
  DropDisabled(list, interstitialDisabled);
  *m_interstitialAds = std::move(list);
  m_lastInterstitialCfg = cfg;
}

void Ads::SortRewardedVideo() {
  for (AdPlacement p : rewardedVideoPlacements) {
    std::string cfg = AdsRemoteConfig::GetRewardedVideoOrder(p);
    Log::Info("SortRewardedVideo: " + cfg);
    auto last = std::find_if(m_lastRewardedVideoCfg.begin(), m_lastRewardedVideoCfg.end(),
                             [p](const auto& e) { return e.first == p; });
    if (IsBlank(cfg) || (last != m_lastRewardedVideoCfg.end() && last->second == cfg)) continue;
    std::vector<AdShow> list = ParseCfg(cfg);
    DropDisabled(list, rewardedVideoDisabled);
    // Here a new vector replaces the old one, unlike for the other two kinds, so a rewarded task
    // under way finishes on the list it started with.
    auto fresh = std::make_shared<std::vector<AdShow>>(std::move(list));
    if (auto* slot = FindRewardedList(p)) *slot = fresh;
    else m_rewardedVideoAds.emplace_back(p, fresh);
    if (last != m_lastRewardedVideoCfg.end()) last->second = cfg;
    else m_lastRewardedVideoCfg.emplace_back(p, cfg);
  }
}

std::shared_ptr<std::vector<AdShow>>* Ads::FindRewardedList(AdPlacement p) {
  for (auto& [placement, list] : m_rewardedVideoAds)
    if (placement == p) return &list;
  return nullptr;
}

void Ads::InitControl() {
  // Pacing by time counts from the start, so the first interstitial waits a full interval too. The
  // level -100 lies far enough back to let pacing by level pass early on.
  m_lastInterstitialTime = NowMs();
  m_lastInterstitialLevel = -100;
}

void Ads::Run(const AdTaskPtr& task) {
  // Keeps the task listed until OnTaskCompleted. An empty attempt list needs no special case: the
  // first step finds it exhausted and reports failure.
  m_tasks.push_back(task);
  task->ReqNextAd();
}

void Ads::ShowBanner(AdCallback callback) {
  // Set before the task runs, because the adapter's loaded handler reads it to decide whether to
  // show the view.
  CanShowBanner = true;
  Log::Info("ShowBanner");
  SortBanner();
  Log::Info("ShowBanner: " + Join(*m_bannerAds));
  Run(std::make_shared<AdTask>(this, AdType::Banner, m_bannerAds, std::move(callback)));
}

void Ads::HideBanner() {
  CanShowBanner = false;
  // An adapter listed with several units is called once per entry; hiding again changes nothing.
  for (const AdShow& s : *m_bannerAds)
    if (s.AdBase) s.AdBase->HideBanner();
}

void Ads::ShowInterstitial(AdCallback callback) {
  Log::Info("ShowInterstitial");
  SortInterstitial();
  Log::Info("ShowInterstitial: " + Join(*m_interstitialAds));
  Run(std::make_shared<AdTask>(this, AdType::Interstitial, m_interstitialAds, std::move(callback)));
}

void Ads::ShowRewardedVideo(AdCallback callback, AdPlacement placement) {
  Log::Info("ShowRewardedVideo");
  SortRewardedVideo();
  std::shared_ptr<std::vector<AdShow>> list;
  // A placement without a list borrows the first one built, but the task keeps the placement asked
  // for, and the adapter picks its videos by that.
  if (auto* slot = FindRewardedList(placement)) list = *slot;
  else if (!m_rewardedVideoAds.empty()) list = m_rewardedVideoAds.front().second;
  else list = std::make_shared<std::vector<AdShow>>();
  Log::Info(std::string("ShowRewardedVideo<") + EnumName(placement) + ">: " + Join(*list));
  auto task = std::make_shared<AdTask>(this, AdType::RewardedVideo, list, std::move(callback));
  task->Placement = placement;
  Run(task);
}

bool Ads::IsRewardedVideoReady(AdPlacement placement) {
  auto* slot = FindRewardedList(placement);
  // No borrowing here: a placement without a list is never ready, even though ShowRewardedVideo
  // would try the first list for it.
  if (!slot) return false;
  for (const AdShow& s : **slot)
    if (s.AdBase && s.AdBase->IsRewardedVideoReady(placement)) return true;
  return false;
}

double Ads::SecondsSinceLastInterstitial() const { return double(NowMs() - m_lastInterstitialTime) / 1000.0; }

bool Ads::CanPlayInterstitial(int currentLevel) {
  if (!GAWrapper::ShowAd()) return false;
  if (currentLevel == LastRewardVideoLevel) return false;
  if (currentLevel < GAWrapper::InterstitialStartLevel()) return false;
  // Nonzero selects pacing by level. With the last interstitial on level 5 and InterstitialLevel
  // 3, level 7 gives 2 > 2 and is refused, level 8 gives 3 > 2 and passes. The 64-bit arithmetic
  // keeps the subtraction from overflowing.
  if (GAWrapper::InterstitialRuler() != 0)
    return int64_t(currentLevel) - m_lastInterstitialLevel > int64_t(GAWrapper::InterstitialLevel()) - 1;
  // Otherwise pacing goes by time, and strictly: at an interval of 60, exactly 60.0 seconds is
  // still too early.
  return SecondsSinceLastInterstitial() > double(GAWrapper::InterstitialInterval());
}

void Ads::PlayedInterstitialAds(int currentLevel) {
  m_lastInterstitialTime = NowMs();
  m_lastInterstitialLevel = currentLevel;
}

void Ads::OnTaskCompleted(const AdTaskPtr& task) {
  // Matches by pointer. The answering coroutine holds its own reference, so the task survives its
  // removal until the callback has run.
  m_tasks.erase(std::remove(m_tasks.begin(), m_tasks.end(), task), m_tasks.end());
}

void Ads::ResetInterstitialIds(int param) {
  for (auto& ad : m_ads) {
    ad->BeforeResetInterstitialIds(param);
    ad->ResetInterstitialIds(param);
  }
}

bool Ads::IsShowUIBanner() const { return GAWrapper::IsShowUIBanner(); }
