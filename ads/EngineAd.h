// The adapter of the engine vendor's ad network. Not created in the shipped configuration (the mediator
// lists it as disabled) but complete. It holds no ad objects: it asks the network whether a placement is
// ready, shows it, and learns the outcome from the network's finish notification.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "ads/AdBase.h"
#include "platform/ads/VendorAdsSdk.h"

class EngineAd : public AdBase, public VendorAdsListener {
 public:
  ~EngineAd() override;
  ::Advertiser Advertiser() const override { return ::Advertiser::EngineAd; }
  std::string Name() const override { return "Mirev Ads"; }
  void InitSdkParams() override;
  Routine Init() override;
  bool ShowBanner(const AdTaskPtr& task, int idIdx) override;
  void HideBanner() override;
  bool ShowInterstitial(const AdTaskPtr& task, int idIdx) override;
  bool ShowRewardedVideo(const AdTaskPtr& task, int idIdx) override;
  bool IsRewardedVideoReady(AdPlacement placement) override;
  void OnDestroy() override;
  std::string GetPlacementId(AdPlacement placement, int idx) const override;
  // The rewarded placement of a game placement, "hint" when it has none.
  std::string GetPlacementId(AdPlacement placement) const;
  bool IsRewardPlacementId(const std::string& placementId) const;

  void OnUnityAdsDidFinish(const std::string& placementId, VendorShowResult result) override;

  std::string gameId = "fake-vendor-game-0";
  std::string placementId_banner = "banner";
  std::string placementId_video = "video";
  std::vector<std::pair<AdPlacement, std::string>> rewardIds;

 private:
  AdTaskPtr m_bannerTask;
  AdTaskPtr m_interstitialTask;
  AdTaskPtr m_rewardedTask;
  bool m_listening = false;
};
