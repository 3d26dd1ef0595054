// The network adapter: one per ad network, a plain object owned by the mediator. The defaults pass every
// attempt on to the next network.
#pragma once
#include <string>

#include "ads/AdTask.h"
#include "ads/AdType.h"
#include "platform/Routine.h"

class AdBase {
 public:
  virtual ~AdBase() = default;

  virtual ::Advertiser Advertiser() const = 0;
  // Fills in the network's identifiers.
  virtual void InitSdkParams() = 0;
  // Starts the network's SDK and preloads ads; run as a timed sequence on the mediator.
  virtual Routine Init() = 0;
  virtual void BeforeResetInterstitialIds(int) {}
  virtual void ResetInterstitialIds(int) {}
  virtual bool ShowBanner(const AdTaskPtr& task, int idIdx);
  virtual void HideBanner() {}
  virtual bool ShowInterstitial(const AdTaskPtr& task, int idIdx);
  virtual bool ShowRewardedVideo(const AdTaskPtr& task, int idIdx);
  virtual bool IsRewardedVideoReady(AdPlacement) { return false; }
  virtual void OnDestroy() {}

  // The network name sent to analytics.
  virtual std::string Name() const = 0;
  // The unit identifier an attempt refers to, "" when there is none.
  virtual std::string GetPlacementId(AdPlacement placement, int idx) const = 0;
};
