// The fail screen's restart interstitial, through the ad mediator.
//
// SEAM: the ad mediator (Ads) is not part of the game yet. Until it is, no interstitial is ever due, so
// the restart happens at once without one. When it lands these become Ads::Instance()'s
// CanPlayInterstitial, ShowInterstitial and PlayedInterstitialAds.
#pragma once
#include <functional>

namespace FailInterstitial {
inline bool CanPlay(int /*level*/) { return false; }
// Calls back once, later, with whether an ad was shown.
inline void Show(const std::function<void(bool isReqSucc)>& done) { done(false); }
inline void Played(int /*level*/) {}
}  // namespace FailInterstitial
