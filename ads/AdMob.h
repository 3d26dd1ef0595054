// The adapter of Google's mobile ad network. It preloads interstitials and rewarded videos at start,
// reloads each after it was shown or failed to show, shows an anchored banner at the bottom and tells
// the interface strip how tall it is, and sends an analytics ad event for each step.
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ads/AdBase.h"

class StandInAd;

class AdMob : public AdBase {
 public:
  ~AdMob() override;
  ::Advertiser Advertiser() const override { return ::Advertiser::AdMob; }
  std::string Name() const override { return "admob"; }
  void InitSdkParams() override;
  Routine Init() override;
  void ResetInterstitialIds(int param) override;
  bool ShowBanner(const AdTaskPtr& task, int idIdx) override;
  void HideBanner() override;
  bool ShowInterstitial(const AdTaskPtr& task, int idIdx) override;
  bool ShowRewardedVideo(const AdTaskPtr& task, int idIdx) override;
  bool IsRewardedVideoReady(AdPlacement placement) override;
  void OnDestroy() override;
  std::string GetPlacementId(AdPlacement placement, int idx) const override;

  void RequestInterstitial();
  void RequestRewardAd(AdPlacement placement);

  std::string appid;
  std::vector<std::string> unitid_banners;
  std::vector<std::string> interstitialIds;
  std::vector<std::pair<AdPlacement, std::vector<std::string>>> rewardUnitIds;
  std::vector<std::shared_ptr<StandInAd>> banners;
  std::vector<std::shared_ptr<StandInAd>> interstitials;
  std::vector<std::pair<AdPlacement, std::vector<std::shared_ptr<StandInAd>>>> rewards;

  const AdTaskPtr& BannerTask() const { return m_bannerTask; }

 private:
  static void OnInitComplete(bool ok);
  void SwitchToTestUnits();
  std::vector<std::shared_ptr<StandInAd>>* Rewards(AdPlacement p);
  const std::vector<std::string>* RewardUnits(AdPlacement p) const;
  const std::vector<std::string>* RewardUnitsFor(AdPlacement p) const;
  void OnBannerLoaded(StandInAd* view, int index);

  AdTaskPtr m_bannerTask;
  AdTaskPtr m_interstitialTask;
  AdTaskPtr m_rewardedTask;
  std::shared_ptr<StandInAd> m_currentBannerView;
};
