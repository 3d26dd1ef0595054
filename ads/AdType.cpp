/*
 * Maps enumeration values to string constants with one switch per type; callers never free the
 * result.
 */
#include "ads/AdType.h"

const char* EnumName(AdType t) {
  switch (t) {
    case AdType::Banner: return "Banner";
    case AdType::Interstitial: return "Interstitial";
    case AdType::RewardedVideo: return "RewardedVideo";
  }
  // Reached only by a number cast to the type without a matching enumerator. With no default case
  // in the switch, compilers can warn when a new enumerator is left out.
  return "Unknown";
}

const char* EnumName(Advertiser a) {
  switch (a) {
    case Advertiser::AdMob: return "AdMob";
    case Advertiser::EngineAd: return "EngineAd";
    case Advertiser::FBAd: return "FBAd";
  }
  return "Unknown";
}

const char* EnumName(AdPlacement p) {
  switch (p) {
    case AdPlacement::Banner: return "Banner";
    case AdPlacement::Interstitial: return "Interstitial";
    case AdPlacement::SkipReward: return "SkipReward";
    case AdPlacement::HintReward: return "HintReward";
    case AdPlacement::PutFire: return "PutFire";
    case AdPlacement::CoinReward: return "CoinReward";
    case AdPlacement::HouseReward: return "HouseReward";
    case AdPlacement::Revive: return "Revive";
  }
  return "Unknown";
}
