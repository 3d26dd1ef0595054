/*
 * Turns the mediator's live state into one JSON object for the engine's dump. Install registers a
 * provider that calls Build at the moment of a dump, so the values are current and the key is left
 * out while no mediator exists. Build reads from the mediator, the ad screen, the remote
 * configuration and the analytics wrapper.
 */
#include "ads/AdsDump.h"

#include "ads/AdBase.h"
#include "ads/Ads.h"
#include "ads/AdsRemoteConfig.h"
#include "analytics/GAWrapper.h"
#include "platform/Engine.h"
#include "platform/ads/AdScreen.h"

namespace {
nlohmann::json List(const std::vector<AdShow>& list) {
  // Starting from an explicit array makes an empty list come out as [] instead of null.
  nlohmann::json out = nlohmann::json::array();
  for (const AdShow& s : list) out.push_back(s.ToString());
  return out;
}
}  // namespace

void AdsDump::Install() {
  // Outlives the call, so a repeated Install adds no second provider for the same key.
  static bool added = false;
  if (added) return;
  added = true;
  Engine::Get().AddDumpProvider([](nlohmann::json& j) {
    if (Ads::Instance()) j["ads"] = Build();
  });
}

nlohmann::json AdsDump::Build() {
  Ads* ads = Ads::Instance();
  // Becomes a JSON null for a direct caller; the provider checks for the mediator itself.
  if (!ads) return nullptr;
  nlohmann::json j;
  nlohmann::json adapters = nlohmann::json::array();
  for (const auto& ad : ads->Adapters()) adapters.push_back(EnumName(ad->Advertiser()));
  j["adapters"] = adapters;
  j["banner"] = List(ads->BannerAds());
  j["interstitial"] = List(ads->InterstitialAds());
  nlohmann::json rewarded = nlohmann::json::object();
  for (const auto& [placement, list] : ads->RewardedVideoAds()) rewarded[EnumName(placement)] = List(*list);
  j["rewarded"] = rewarded;
  j["tasks"] = ads->Tasks().size();
  nlohmann::json showing = AdScreen::Describe();
  if (!showing.is_null()) {
    // The placement of the request the card answers: the newest unfinished task of its kind.
    const AdType kind = showing["kind"] == "rewarded" ? AdType::RewardedVideo : AdType::Interstitial;
    // Interstitials get a fixed name because their tasks carry the placement Banner. A rewarded
    // card without a matching task keeps the empty text.
    std::string placement = kind == AdType::Interstitial ? "Interstitial" : "";
    // Walks from the back: with rewarded A finished, rewarded B running and interstitial C last, a
    // rewarded card skips C for its kind and takes B's placement.
    for (auto it = ads->Tasks().rbegin(); it != ads->Tasks().rend(); ++it)
      if ((*it)->AdType == kind && !(*it)->IsFinished()) {
        if (kind == AdType::RewardedVideo) placement = EnumName((*it)->Placement);
        break;
      }
    showing["placement"] = placement;
  }
  j["showing"] = showing;
  j["bannerStrip"] = AdScreen::DescribeBanner();
  j["bannerShown"] = Ads::CanShowBanner;
  j["BannerHeight"] = Ads::BannerHeight;
  j["remoteReady"] = AdsRemoteConfig::RemoteReady();
  nlohmann::json pacing;
  pacing["lastInterstitialLevel"] = ads->LastInterstitialLevel();
  pacing["secondsSinceLastInterstitial"] = ads->SecondsSinceLastInterstitial();
  pacing["LastRewardVideoLevel"] = ads->LastRewardVideoLevel;
  pacing["show_ad"] = GAWrapper::ShowAd();
  pacing["in_startlv"] = GAWrapper::InterstitialStartLevel();
  pacing["in_ruler"] = GAWrapper::InterstitialRuler();
  pacing["in_played"] = GAWrapper::InterstitialLevel();
  pacing["in_interval"] = GAWrapper::InterstitialInterval();
  j["pacing"] = pacing;
  return j;
}
