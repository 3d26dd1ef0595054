#include "ads/AdsAdapters.h"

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
    case Advertiser::AdMob:
    case Advertiser::FBAd:
    case Advertiser::EngineAd: break;
  }
  return nullptr;
}
