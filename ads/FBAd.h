// The adapter of Facebook's audience ad network. Not created in the shipped configuration (the mediator
// lists it as disabled) but complete: it preloads interstitials and rewarded videos, reloads them after
// use, shows a 50-unit banner at the bottom and sends analytics ad events.
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ads/AdBase.h"

class StandInAd;

class FBAd : public AdBase {
 public:
  ~FBAd() override;
  ::Advertiser Advertiser() const override { return ::Advertiser::FBAd; }
  std::string Name() const override { return "fb ad"; }
  void InitSdkParams() override;
  Routine Init() override;
  bool ShowBanner(const AdTaskPtr& task, int idIdx) override;
  void HideBanner() override;
  bool ShowInterstitial(const AdTaskPtr& task, int idIdx) override;
  bool ShowRewardedVideo(const AdTaskPtr& task, int idIdx) override;
  bool IsRewardedVideoReady(AdPlacement placement) override;
  void OnDestroy() override;
  std::string GetPlacementId(AdPlacement placement, int idx) const override;

  void InitInterstitial();
  void LoadInterstitial();
  std::vector<std::shared_ptr<StandInAd>> InitRewardedVideoOne(AdPlacement adsPos, const std::vector<std::string>& ids);

  std::vector<std::string> id_banners;
  std::vector<std::string> id_interstitials;
  std::vector<std::pair<AdPlacement, std::vector<std::string>>> rewardIds;
  std::vector<std::shared_ptr<StandInAd>> banners;  // empty slots allowed
  std::vector<std::shared_ptr<StandInAd>> interstitialAds;
  std::vector<std::pair<AdPlacement, std::vector<std::shared_ptr<StandInAd>>>> rewards;

 private:
  const std::vector<std::string>* RewardIds(AdPlacement p) const;
  std::vector<std::shared_ptr<StandInAd>>* Rewards(AdPlacement p);

  AdTaskPtr m_bannerTask;
  AdTaskPtr m_interstitialTask;
  AdTaskPtr m_rewardedTask;
};
