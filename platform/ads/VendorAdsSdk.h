// The engine vendor's ad network stand-in: ads are addressed by a game identifier and placement names,
// and the outcome of a show comes through the listener's finish notification. "banner" is the banner
// placement, "video" the interstitial, every other name a rewarded video. Notifications arrive on the
// main loop.
#pragma once
#include <string>

enum class VendorShowResult { Failed, Skipped, Finished };

class VendorAdsListener {
 public:
  virtual ~VendorAdsListener() = default;
  virtual void OnUnityAdsReady(const std::string&) {}
  virtual void OnUnityAdsDidError(const std::string&) {}
  virtual void OnUnityAdsDidStart(const std::string&) {}
  virtual void OnUnityAdsDidFinish(const std::string& placementId, VendorShowResult result) = 0;
};

class VendorAdsSdk {
 public:
  static bool IsSupported();
  static void Initialize(const std::string& gameId);
  static bool IsInitialized();
  static void AddListener(VendorAdsListener* listener);
  static void RemoveListener(VendorAdsListener* listener);
  static void Load(const std::string& placementId);
  static bool IsReady(const std::string& placementId);
  static void Show(const std::string& placementId);
  static void SetBannerPositionBottomCenter();
  static void ShowBanner(const std::string& placementId);
  static void HideBanner();  // without destroying it
  // Tests and shutdown.
  static void Reset();
};
