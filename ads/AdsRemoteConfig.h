// In which order the ad networks are tried for an ad kind or rewarded placement in the device's country.
// The answer is an order string ("a2,a1,f1,f2,u") picked out of an order document, a JSON object keyed by
// lower-case country codes plus "default" (and "local", which marks the built-in documents). The
// documents come from the remote-configuration service once it is ready; the built-in ones serve before
// that, when it is unavailable, and as the defaults registered with it.
#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ads/AdType.h"
#include "platform/ads/RemoteConfigService.h"

class AdsRemoteConfig {
 public:
  static inline const std::string local = "local";
  static inline const std::string ad_banner = "ad_banner";
  static inline const std::string ad_inter = "ad_inter";
  static inline const std::string ad_config = "ad_config";
  static const std::string local_banner_order_str;
  static const std::string local_interstitial_order_str;
  static const std::string local_rewarded_video_order_str;
  static inline const std::string default_config = "a1,a2,a3,f1,f2,u";
  static const std::vector<std::pair<AdPlacement, std::string>> ad_config_keys;

  // Starts the remote service; the dependency check and the fetch answer later on the main loop.
  static void Init();
  static bool RemoteReady() { return s_remoteReady; }
  static RemoteDependencyStatus DependencyStatus() { return s_dependencyStatus; }

  static std::string GetBannerOrder();
  static std::string GetInterstitialOrder();
  static std::string GetRewardedVideoOrder(AdPlacement placement);
  static std::string GetRemoteConfigKey(AdPlacement placement);
  // The device's country code as the platform reports it (not lower-cased), or "unknown".
  static std::string GetISOCode();
  // Picks the order string for the device's country out of a document and reports where it came from.
  static std::string GetConfigStr(const std::string& jsonText, AdPlacement placement);
  static void ConfigGetEvent(bool remote, AdPlacement placement);

  // Tests: back to not ready.
  static void ResetForTests();

 private:
  static void FetchDataAsync();
  static void FetchComplete(RemoteFetchTaskStatus status);
  static std::string Document(const std::string& key, const std::string& builtIn);

  static inline bool s_remoteReady = false;
  static inline RemoteDependencyStatus s_dependencyStatus = RemoteDependencyStatus::UnavailableOther;
  // Per remote key, the unreadable document last logged.
  static inline std::map<std::string, std::string> s_reportedFaults;
};
