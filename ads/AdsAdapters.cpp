/*
 * Picks the adapter for an advertiser. A maker that has been set answers for all kinds and its
 * result is returned as it is; otherwise the switch builds the real adapter, or gives null for an
 * unlisted value.
 */
#include "ads/AdsAdapters.h"

#include "ads/AdMob.h"
#include "ads/EngineAd.h"
#include "ads/FBAd.h"

namespace {
AdsAdapters::Maker& CurrentMaker() {
  static AdsAdapters::Maker maker;
  return maker;
}
}  // namespace

void AdsAdapters::SetMaker(Maker maker) { CurrentMaker() = std::move(maker); }

std::unique_ptr<AdBase> AdsAdapters::Create(Advertiser kind) {
  if (CurrentMaker()) return CurrentMaker()(kind);
  switch (kind) {
    case Advertiser::AdMob: return std::make_unique<AdMob>();
    case Advertiser::FBAd: return std::make_unique<FBAd>();
    case Advertiser::EngineAd: return std::make_unique<EngineAd>();
  }
  return nullptr;
}
