/*
 * Maps placement names to StandInAd objects of one network and reports how each show ended to the
 * registered listeners. Ads are created on first use by Ad, which also wires their close event to
 * Finish and a new load. Initialize must succeed before Load does anything or Show can give more
 * than a Failed notification. Results go out through SdkDispatcher, stamped with the generation so
 * that a Reset cancels those still queued.
 */
#include "platform/ads/VendorAdsSdk.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "platform/ads/AdNetworkSettings.h"
#include "platform/ads/SdkDispatcher.h"
#include "platform/ads/StandInAd.h"

namespace {
constexpr const char* kNet = AdNetworks::kVendor;

struct VendorSdkState {
  bool initialized = false;
  std::string gameId;
  std::vector<VendorAdsListener*> listeners;
  std::map<std::string, std::shared_ptr<StandInAd>> ads;
  long generation = 0;  // bumped by Reset, so posted notifications of an old run are dropped
};
VendorSdkState& TheVendorSdk() {
  static VendorSdkState s;
  return s;
}

void Finish(const std::string& placement, VendorShowResult result) {
  const long gen = TheVendorSdk().generation;
  SdkDispatcher::Post(0, [placement, result, gen] {
    if (TheVendorSdk().generation != gen) return;
    // Iterates over a copy, as a listener may add or remove listeners from inside the
    // notification.
    std::vector<VendorAdsListener*> copy = TheVendorSdk().listeners;
    for (VendorAdsListener* l : copy) l->OnUnityAdsDidFinish(placement, result);
  });
}

StandInAdKind KindOf(const std::string& placement) {
  if (placement == "banner") return StandInAdKind::Banner;
  if (placement == "video") return StandInAdKind::Interstitial;
  return StandInAdKind::Rewarded;
}

std::shared_ptr<StandInAd> Ad(const std::string& placement) {
  auto& slot = TheVendorSdk().ads[placement];
  if (!slot) {
    slot = StandInAd::Create(kNet, KindOf(placement), placement);
    // A raw pointer, because a shared_ptr captured in the ad's own handler would keep the ad alive
    // for good.
    StandInAd* raw = slot.get();
    slot->OnClosed = [raw, placement] {
      // A rewarded video closed before CardFinished ran counts as Skipped; other kinds report
      // Finished however they were closed.
      if (raw->Kind() == StandInAdKind::Rewarded)
        Finish(placement, raw->RewardEarned() ? VendorShowResult::Finished : VendorShowResult::Skipped);
      else Finish(placement, VendorShowResult::Finished);
      raw->Load();  // the network loads the placement's next ad by itself
    };
  }
  return slot;
}
}  // namespace

bool VendorAdsSdk::IsSupported() { return AdNetworks::Get(kNet).supported; }

void VendorAdsSdk::Initialize(const std::string& gameId) {
  TheVendorSdk().gameId = gameId;
  TheVendorSdk().initialized = AdNetworks::Get(kNet).initializes;
  // The banner is ready to show once loaded.
  if (TheVendorSdk().initialized) Ad("banner")->Load();
}

bool VendorAdsSdk::IsInitialized() { return TheVendorSdk().initialized; }

void VendorAdsSdk::AddListener(VendorAdsListener* listener) { TheVendorSdk().listeners.push_back(listener); }

void VendorAdsSdk::RemoveListener(VendorAdsListener* listener) {
  auto& l = TheVendorSdk().listeners;
  l.erase(std::remove(l.begin(), l.end(), listener), l.end());
}

void VendorAdsSdk::Load(const std::string& placementId) {
  if (TheVendorSdk().initialized) Ad(placementId)->Load();
}

bool VendorAdsSdk::IsReady(const std::string& placementId) {
  if (!TheVendorSdk().initialized) return false;
  auto it = TheVendorSdk().ads.find(placementId);
  return it != TheVendorSdk().ads.end() && it->second->IsLoaded();
}

void VendorAdsSdk::Show(const std::string& placementId) {
  // IsReady comes first so that an unknown placement is not created here. Failed also covers a
  // Show refused because another full-screen ad is up.
  if (!IsReady(placementId) || !Ad(placementId)->Show()) {
    Finish(placementId, VendorShowResult::Failed);
  }
}

void VendorAdsSdk::SetBannerPositionBottomCenter() {}

void VendorAdsSdk::ShowBanner(const std::string& placementId) {
  std::shared_ptr<StandInAd> ad = Ad(placementId);
  if (ad->IsLoaded() && ad->Show()) Finish(placementId, VendorShowResult::Finished);
  else Finish(placementId, VendorShowResult::Failed);
}

void VendorAdsSdk::HideBanner() {
  auto it = TheVendorSdk().ads.find("banner");
  if (it != TheVendorSdk().ads.end()) it->second->Hide();
}

void VendorAdsSdk::Reset() {
  for (auto& [name, ad] : TheVendorSdk().ads) ad->Destroy();
  // The count is carried over into the fresh state: results posted under generation 3 find 4 and
  // return. Listeners, game id and ads are gone, so Initialize and AddListener are needed again.
  const long gen = TheVendorSdk().generation + 1;
  TheVendorSdk() = VendorSdkState{};
  TheVendorSdk().generation = gen;
}
