// How each stand-in ad network behaves, from the "networks" member of services.json:
//
//   "networks": {"admob": {"initializes": true, "initSeconds": 0.2,
//                          "banner": {"fill": true, "loadSeconds": 0.5, "failMessage": "No fill"},
//                          "interstitial": {...}, "rewarded": {...},
//                          "rewardedSeconds": 5, "closeAfterSeconds": 2,
//                          "bannerHeightPx": 150, "bannerWidthPx": 1080, "deviceScale": 2.75,
//                          "supported": true},
//                "facebook": {...}, "vendor": {...}}
//
// Every key is optional; the defaults fill everything after half a second.
#pragma once
#include <string>

struct AdKindSettings {
  bool fill = true;
  double loadSeconds = 0.5;
  std::string failMessage = "No fill";
};

struct AdNetworkSettings {
  bool initializes = true;  // whether the SDK's start succeeds
  double initSeconds = 0.2;
  bool supported = true;  // the vendor network's "is this device supported"
  AdKindSettings banner, interstitial, rewarded;
  double rewardedSeconds = 5;    // length of a rewarded video
  double closeAfterSeconds = 2;  // an interstitial's count-down before its close button shows
  double bannerHeightPx = 150;
  double bannerWidthPx = 1080;
  double deviceScale = 2.75;  // what the SDK reports as the device scale
};

class AdNetworks {
 public:
  static constexpr const char* kGoogle = "admob";
  static constexpr const char* kFacebook = "facebook";
  static constexpr const char* kVendor = "vendor";

  // Reads the "networks" member of the loaded services document.
  static void Configure();
  static const AdNetworkSettings& Get(const std::string& network);
  // Tests change a network's behaviour directly.
  static AdNetworkSettings& Edit(const std::string& network);
  static void Reset();
};
