// Stand-in for the ad mediator while it is being built on its own branch: no video is ever ready and
// every request answers at once that it failed. Replaced by the mediator when it lands.
#pragma once
#include <functional>

enum class AdType : int { Banner = 0, Interstitial = 1, RewardedVideo = 2 };
enum class Advertiser : int { AdMob = 0, FBAd = 1, EngineAd = 2 };
enum class AdPlacement : int { None = 0, PutFire = 1, SkipReward = 2, HintReward = 3, CoinReward = 4, HouseReward = 5 };
using AdCallback = std::function<void(bool isReqSucc, bool isRewarded, Advertiser ad)>;

class Ads {
 public:
  static Ads* Instance() { return nullptr; }
  int LastRewardVideoLevel = 0;
  bool IsRewardedVideoReady(AdPlacement) { return false; }
  void ShowRewardedVideo(AdCallback callback, AdPlacement) {
    if (callback) callback(false, false, Advertiser::AdMob);
  }
  bool CanPlayInterstitial(int) { return false; }
  void ShowInterstitial(AdCallback callback) {
    if (callback) callback(false, false, Advertiser::AdMob);
  }
  void PlayedInterstitialAds(int) {}
};
