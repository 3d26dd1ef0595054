// The shared vocabulary of the ad layer: the kinds of ad, the networks, the placements a request is
// made for, and the callback through which every request answers exactly once.
#pragma once
#include <cstdint>
#include <functional>

enum class AdType : int32_t { Banner = 0, Interstitial = 1, RewardedVideo = 2 };

enum class Advertiser : int32_t { AdMob = 0, EngineAd = 1, FBAd = 2 };

enum class AdPlacement : int32_t {
  Banner = 0,
  Interstitial = 1,
  SkipReward = 2,
  HintReward = 3,
  PutFire = 4,
  CoinReward = 5,
  HouseReward = 6,
  Revive = 7,  // rewarded video: play a lost level on from where it was
};

// isReqSucc: some network delivered (a banner loaded, an interstitial was closed, a rewarded video
// ended); isRewarded: a rewarded video was watched to its reward; ad: the network, AdMob on failure.
using AdCallback = std::function<void(bool isReqSucc, bool isRewarded, Advertiser ad)>;

// The enumeration names, as logs and analytics event names write them ("AdMob", "PutFire").
const char* EnumName(AdType t);
const char* EnumName(Advertiser a);
const char* EnumName(AdPlacement p);
