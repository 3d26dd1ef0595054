// The ad order documents that come from the remote-configuration service ({"default": "a1,f1,u",
// "us": "a2,a1"}): any text gives an order string for every kind of ad, never a crash.
#include "FuzzInput.h"
#include "ads/AdType.h"
#include "ads/AdsRemoteConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  const std::string text = fuzz::Text(data, size);
  for (AdPlacement p : {AdPlacement::Banner, AdPlacement::Interstitial}) AdsRemoteConfig::GetConfigStr(text, p);
  for (const auto& [placement, key] : AdsRemoteConfig::ad_config_keys) AdsRemoteConfig::GetConfigStr(text, placement);
  return 0;
}
