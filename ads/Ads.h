// The ad mediator: the one component through which the game asks for advertising. It creates the network
// adapters, turns the order strings of the ad configuration into ordered lists of attempts per ad kind,
// runs every request as an AdTask that walks such a list until one network delivers, and keeps the
// pacing state of interstitials.
//
//   if (Ads* ads = Ads::Instance(); ads && ads->CanPlayInterstitial(level))
//     ads->ShowInterstitial([=](bool ok, bool, Advertiser) { if (ok) Ads::Instance()->PlayedInterstitialAds(level); ... });
//   ads->ShowRewardedVideo([](bool ok, bool rewarded, Advertiser) { if (ok && rewarded) /* grant */; },
//                          AdPlacement::HintReward);
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ads/AdBase.h"
#include "ads/AdShow.h"
#include "ads/AdTask.h"
#include "ads/AdType.h"
#include "platform/Component.h"


class Ads : public Component {
 public:
  static Ads* Instance();

  // True from ShowBanner until HideBanner; a banner that finishes loading is shown only while it is set.
  static inline bool CanShowBanner = false;
  // Height of the shown banner (the interface strip is sized from it) and the margins around it.
  static inline float BannerHeight = 50;
  static inline float BannerTopMargin = 10;
  static inline float BannerBottomMargin = 10;
  // Set before start: the Google adapter uses the network's published test units.
  static inline bool DEBUG = false;
  // The local clock of interstitial pacing, wall-clock milliseconds (tests put their own in place).
  static inline int64_t (*Clock)() = nullptr;
  static float BannerAreaHeight() { return BannerHeight + BannerTopMargin + BannerBottomMargin; }

  // Level on which a rewarded video last paid out; written by the reward buttons, not saved.
  int LastRewardVideoLevel = 0;

  // Fixed when the mediator is made; tests change them before the component comes alive.
  std::vector<Advertiser> adDisabled{Advertiser::FBAd, Advertiser::EngineAd};
  std::vector<Advertiser> bannerDisabled{Advertiser::FBAd};
  std::vector<Advertiser> interstitialDisabled{};
  std::vector<Advertiser> rewardedVideoDisabled{};
  // Every placement the game's buttons ask for has a list of its own, so each button can tell whether a
  // video is ready for it. PutFire comes first: a placement without a list walks the first one.
  std::vector<AdPlacement> rewardedVideoPlacements{AdPlacement::PutFire,    AdPlacement::CoinReward,
                                                   AdPlacement::HouseReward, AdPlacement::HintReward,
                                                   AdPlacement::SkipReward,  AdPlacement::Revive};

  void Awake() override;
  void OnDestroy() override;

  void ShowBanner(AdCallback callback);
  void HideBanner();
  void ShowInterstitial(AdCallback callback);
  void ShowRewardedVideo(AdCallback callback, AdPlacement placement);
  // True when some network of the placement's list has a video loaded.
  bool IsRewardedVideoReady(AdPlacement placement);

  // The pacing test; callers ask it before ShowInterstitial (the mediator never checks pacing itself).
  bool CanPlayInterstitial(int currentLevel);
  // Records an interstitial as played: its caller does so from the callback when isReqSucc is true.
  void PlayedInterstitialAds(int currentLevel);

  // A task forgets itself here in its callback step.
  void OnTaskCompleted(const AdTaskPtr& task);
  // Asks every adapter to drop and reload its interstitials (nothing in the game calls it).
  void ResetInterstitialIds(int param);
  bool IsShowUIBanner() const;

  // What the dump and the tests read.
  const std::vector<std::unique_ptr<AdBase>>& Adapters() const { return m_ads; }
  AdBase* FindAdapter(Advertiser kind) const;
  const std::vector<AdShow>& BannerAds() const { return *m_bannerAds; }
  const std::vector<AdShow>& InterstitialAds() const { return *m_interstitialAds; }
  // The rewarded lists in the order they were first built.
  const std::vector<std::pair<AdPlacement, std::shared_ptr<std::vector<AdShow>>>>& RewardedVideoAds() const {
    return m_rewardedVideoAds;
  }
  const std::vector<AdTaskPtr>& Tasks() const { return m_tasks; }
  int LastInterstitialLevel() const { return m_lastInterstitialLevel; }
  // Wall-clock milliseconds of the last interstitial (or of the start).
  int64_t LastInterstitialTimeMs() const { return m_lastInterstitialTime; }
  // Seconds since then, with fractions.
  double SecondsSinceLastInterstitial() const;

  // Attempts written "AdMob_1,AdMob_0".
  static std::string Join(const std::vector<AdShow>& list);
  // Parses an order string into attempts over the created adapters (tokens of missing networks dropped).
  std::vector<AdShow> ParseCfg(const std::string& cs);

 private:
  void SortBanner();
  void SortInterstitial();
  void SortRewardedVideo();
  void InitControl();
  std::shared_ptr<std::vector<AdShow>>* FindRewardedList(AdPlacement p);
  void Run(const AdTaskPtr& task);

  std::vector<std::unique_ptr<AdBase>> m_ads;
  std::shared_ptr<std::vector<AdShow>> m_bannerAds = std::make_shared<std::vector<AdShow>>();
  std::shared_ptr<std::vector<AdShow>> m_interstitialAds = std::make_shared<std::vector<AdShow>>();
  std::vector<std::pair<AdPlacement, std::shared_ptr<std::vector<AdShow>>>> m_rewardedVideoAds;
  std::vector<AdShow> m_tmp;
  std::vector<AdTaskPtr> m_tasks;
  std::string m_lastBannerCfg;
  std::string m_lastInterstitialCfg;
  std::vector<std::pair<AdPlacement, std::string>> m_lastRewardedVideoCfg;
  int64_t m_lastInterstitialTime = 0;
  int m_lastInterstitialLevel = -100;
  bool m_started = false;
};
