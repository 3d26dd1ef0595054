/*
 * Chooses the order string for an ad kind or placement in two steps: Document picks the text, from
 * the remote service or built in, and GetConfigStr parses it and looks up the country. Init
 * registers the built-in texts as service defaults, switches Document over to the service and then
 * starts a fetch, whose values count once they are activated. The ready flag and the table of
 * reported faults are static state shared by all callers. A text that cannot be used leads to
 * default_config, so callers still get an order.
 */
#include "ads/AdsRemoteConfig.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <map>

#include <nlohmann/json.hpp>

#include "analytics/GAWrapper.h"
#include "platform/Log.h"
#include "platform/Quote.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "platform/device/DeviceInfo.h"

// Members are looked up by the lower-cased country code, so the keys must be lower case. The
// presence of "local", not its value, makes GetConfigStr report the document as built in, so a
// copy without it would be counted as remote.
const std::string AdsRemoteConfig::local_banner_order_str = R"({
  "default": "a2,a1,f1,f2,u",
  "tr": "a2,a1,f2,f1,u",
  "br": "a2,a1,f2,f1,u",
  "us": "a2,a1,f2,f1,u",
  "mx": "a2,a1,f2,f1,u",
  "cn": "a2,a1,f2,f1,u",
  "local": ""
})";

const std::string AdsRemoteConfig::local_interstitial_order_str = R"({
  "default": "a2,a1,f1,f2,u",
  "tr": "a2,a1,f2,f1,u,f3,a3",
  "br": "a2,a1,f2,u,f1,f3,a3",
  "mx": "a2,a1,u,f2,u,f1,f3,a3",
  "cn": "u,f2,a1,a2,f1",
  "local": ""
})";

const std::string AdsRemoteConfig::local_rewarded_video_order_str = R"({
  "default": "a2,a1,f2,f1,a3,f3,u",
  "tr": "a2,a1,f2,f1,a3,f3,u",
  "br": "a2,a1,f2,f1,a3,f3,u",
  "cn": "u,f2,a1,a2,f1",
  "local": ""
})";

// Ties a placement to its remote key. Init gives a key without a default of its own the rewarded
// order, so a new rewarded placement needs just a row here; an unlisted one is served by
// ad_config.
const std::vector<std::pair<AdPlacement, std::string>> AdsRemoteConfig::ad_config_keys = {
    {AdPlacement::Banner, "ad_banner"},   {AdPlacement::Interstitial, "ad_inter"},
    {AdPlacement::SkipReward, "ad_skip"}, {AdPlacement::HintReward, "ad_hint"},
    {AdPlacement::PutFire, "ad_put"},     {AdPlacement::CoinReward, "ad_mcoin"},
    {AdPlacement::HouseReward, "ad_hous"},
};

namespace {
std::string ToLower(std::string s) {
  // Taking unsigned char matters: tolower is undefined for negative values, which a plain char can
  // hold for non-ASCII bytes.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

bool Blank(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }

std::string FormatTime(int64_t unixMs) {
  // The service counts in milliseconds and time_t here in whole seconds, so 1500 becomes 1. The
  // text is in the device's local time zone.
  std::time_t t = std::time_t(unixMs / 1000);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[64];
  std::strftime(buf, sizeof buf, "%m/%d/%Y %H:%M:%S", &tm);
  return buf;
}
}  // namespace

// The state is static and would otherwise carry over from one test to the next, including the
// faults already logged.
void AdsRemoteConfig::ResetForTests() {
  s_remoteReady = false;
  s_dependencyStatus = RemoteDependencyStatus::UnavailableOther;
  s_reportedFaults.clear();
}

void AdsRemoteConfig::Init() {
  RemoteConfigService::CheckAndFixDependenciesAsync([](RemoteDependencyStatus status) {
    s_dependencyStatus = status;
    // Leaving here keeps the ready flag false, so Document goes on serving the built-in texts and
    // no fetch starts.
    if (status != RemoteDependencyStatus::Available) {
      Log::Error("Could not resolve all remote config dependencies: UnavailableOther");
      return;
    }
    std::map<std::string, std::string> defaults = {
        {ad_banner, local_banner_order_str},
        {ad_inter, local_interstitial_order_str},
        {ad_config, local_rewarded_video_order_str},
    };
    // The table also lists ad_banner and ad_inter; the count check keeps their own texts from
    // being replaced by the rewarded one.
    for (const auto& [placement, key] : ad_config_keys)
      if (!defaults.count(key)) defaults[key] = local_rewarded_video_order_str;
    RemoteConfigService::SetDefaults(defaults);
    Log::Info("RemoteConfig configured and ready!");
    // Ready means that the defaults are registered, not that a fetch has succeeded. It must follow
    // SetDefaults, because from here on Document reads from the service.
    s_remoteReady = true;
    RemoteConfigService::LogEvent("[vq]init ads");
    FetchDataAsync();
  });
}

void AdsRemoteConfig::FetchDataAsync() {
  Log::Info("Fetching data...");
  RemoteConfigService::FetchAsync(0, [](RemoteFetchTaskStatus status) { FetchComplete(status); });
}

void AdsRemoteConfig::FetchComplete(RemoteFetchTaskStatus status) {
  if (status == RemoteFetchTaskStatus::Canceled) Log::Info("Fetch canceled.");
  else if (status == RemoteFetchTaskStatus::Faulted) Log::Info("Fetch encountered an error.");
  else Log::Info("Fetch completed successfully!");
  // The status passed in only chooses the log line above. What happens next depends on the
  // service's own record of the last fetch, and new values are activated just on Success; the
  // other outcomes leave the active values alone.
  switch (RemoteConfigService::LastFetchStatus()) {
    case RemoteLastFetchStatus::Success:
      RemoteConfigService::Activate();
      Log::Info("Remote data loaded and ready (last fetch time " + FormatTime(RemoteConfigService::FetchTimeMs()) +
                ").");
      break;
    case RemoteLastFetchStatus::Failure:
      switch (RemoteConfigService::LastFetchFailureReason()) {
        case RemoteFetchFailureReason::Throttled:
          Log::Info("Fetch throttled until " + FormatTime(RemoteConfigService::ThrottledEndTimeMs()));
          break;
        case RemoteFetchFailureReason::Error: Log::Info("Fetch failed for unknown reason"); break;
        default: break;
      }
      break;
    case RemoteLastFetchStatus::Pending: Log::Info("Latest Fetch call still pending."); break;
    case RemoteLastFetchStatus::None: break;
  }
}

std::string AdsRemoteConfig::Document(const std::string& key, const std::string& builtIn) {
  return s_remoteReady ? RemoteConfigService::GetValue(key) : builtIn;
}

std::string AdsRemoteConfig::GetBannerOrder() {
  return GetConfigStr(Document(ad_banner, local_banner_order_str), AdPlacement::Banner);
}

std::string AdsRemoteConfig::GetInterstitialOrder() {
  return GetConfigStr(Document(ad_inter, local_interstitial_order_str), AdPlacement::Interstitial);
}

std::string AdsRemoteConfig::GetRewardedVideoOrder(AdPlacement placement) {
  return GetConfigStr(Document(GetRemoteConfigKey(placement), local_rewarded_video_order_str), placement);
}

std::string AdsRemoteConfig::GetRemoteConfigKey(AdPlacement placement) {
  // The first matching row wins. HintReward gives "ad_hint", for example.
  for (const auto& [p, key] : ad_config_keys)
    if (p == placement) return key;
  return ad_config;
}

std::string AdsRemoteConfig::GetISOCode() {
  std::string code;
  if (DeviceInfo::IsAndroid()) {
    // The phone's default locale.
    code = DeviceInfo::Country();
    Log::Info("Android lang: " + DeviceInfo::Language() + "_" + code);
  } else if (DeviceInfo::IsIos()) {
    code.clear();
  } else {
    code = DeviceInfo::Country();
  }
  // No built-in document has a member "unknown", so a device without a readable country gets their
  // "default" order.
  return Blank(code) ? "unknown" : code;
}

// Tries the country first and "default" second. With the built-in banner text, "US" becomes "us"
// and gives "a2,a1,f2,f1,u", while "DE" has no member and gives the default "a2,a1,f1,f2,u". A
// text that does not parse, is not an object or holds a non-text member goes through fault; an
// object with neither member gives default_config without an error.
std::string AdsRemoteConfig::GetConfigStr(const std::string& jsonText, AdPlacement placement) {
  const std::string code = ToLower(GetISOCode());
  Log::Info("country: " + code);
  // A document that cannot be read is named by its remote key and the place of the fault, once while it
  // stays the same: the banner asks again every half second while no network fills. Once the key reads
  // well again, the same fault coming back is named again.
  const std::string key = GetRemoteConfigKey(placement);
  auto fault = [&](std::string what) {
    if (auto close = what.find("] "); what.rfind("[json.exception.", 0) == 0 && close != std::string::npos)
      what.erase(0, close + 2);
    what = Quote::Text(what, 160);  // the parser's "last read" may quote a long stretch of the value
    // try_emplace inserts just when the key has no entry. The first bad text is logged, the same
    // text again is silent, and a different bad text replaces the stored one and is logged too.
    auto [it, fresh] = s_reportedFaults.try_emplace(key, jsonText);
    if (fresh || it->second != jsonText) {
      it->second = jsonText;
      Log::Error("ad order document \"" + key + "\" (" + EnumName(placement) + "): " + what + "; the order " +
                 default_config + " is used");
    }
    ConfigGetEvent(false, placement);
    return default_config;
  };
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(jsonText);
  } catch (const std::exception& e) {
    return fault(e.what());
  }
  // Valid JSON such as a list or a number parses without an exception, so the shape needs its own
  // check before members are looked up.
  if (!doc.is_object()) return fault("the document is not a JSON object");
  ConfigGetEvent(!doc.contains(local), placement);
  for (const std::string& member : {code, std::string("default")}) {
    auto it = doc.find(member);
    if (it == doc.end()) continue;
    if (!it->is_string()) return fault("member \"" + member + "\" is not a text");
    // Forgetting the stored text is what lets the same fault be logged again if it returns later.
    s_reportedFaults.erase(key);
    return it->get<std::string>();
  }
  s_reportedFaults.erase(key);
  ConfigGetEvent(false, placement);
  return default_config;
}

void AdsRemoteConfig::ConfigGetEvent(bool remote, AdPlacement placement) {
  // The two reports have separate conditions: the service gets an event once it is ready,
  // analytics once it is initialised. Before either, only the log line remains.
  if (s_remoteReady) RemoteConfigService::LogEvent(remote ? "remote ad config" : "local ad config");
  if (GAWrapper::Inited())
    AnalyticsSdk::Design(std::string(remote ? "ads:config:remote:" : "ads:config:local:") + EnumName(placement));
  Log::Info(remote ? "got remote config" : "got local config");
}
