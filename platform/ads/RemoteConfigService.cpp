/*
 * Plays a remote configuration service from configured outcomes and values, on one static state.
 * Values move in steps: Configure loads what the service holds, a successful FetchAsync copies
 * that to the fetched set, and Activate makes the fetched set the active one. GetValue reads the
 * active set first and then the defaults, so a fetch shows no effect until Activate is called.
 * Answers to the asynchronous calls arrive through SdkDispatcher after configured delays.
 */
#include "platform/ads/RemoteConfigService.h"

#include "platform/Log.h"
#include "platform/ServicesConfig.h"
#include "platform/Time.h"
#include "platform/ads/SdkDispatcher.h"

namespace {
constexpr double kMaxFetchSeconds = 3600;

// The initial values double as the fallbacks for the timing settings, since Configure resets the
// state before it reads them.
struct RemoteConfigState {
  std::string dependency = "available";
  std::string fetch = "success";
  double checkSeconds = 0.1;
  double fetchSeconds = 0.3;
  double throttledSeconds = 3600;
  std::map<std::string, std::string> remote;  // what a fetch brings
  std::map<std::string, std::string> defaults;
  // Waits here for Activate; GetValue does not look at it.
  std::map<std::string, std::string> fetched;
  std::map<std::string, std::string> active;
  // True from a successful fetch until Activate takes the values over.
  bool hasFetched = false;
  bool activated = false;
  RemoteLastFetchStatus last = RemoteLastFetchStatus::None;
  RemoteFetchFailureReason reason = RemoteFetchFailureReason::None;
  // Unix time in milliseconds, like fetchTime; 0 until a throttled fetch sets it.
  int64_t throttledEnd = 0;
  int64_t fetchTime = 0;
  std::vector<std::string> events;
};
RemoteConfigState& TheRemoteConfig() {
  static RemoteConfigState s;
  return s;
}
}  // namespace

void RemoteConfigService::Configure() {
  RemoteConfigState& s = TheRemoteConfig();
  // Clears everything, including defaults, active values and logged events, so SetDefaults must be
  // called after this.
  s = RemoteConfigState{};
  const nlohmann::json& c = ServicesConfig::Section("remoteConfig");
  const std::string where = "remoteConfig";
  s.dependency = ServicesConfig::String(c, where, "dependency", "available", {"available", "unavailable"});
  s.fetch = ServicesConfig::String(c, where, "fetch", "success",
                                   {"success", "pending", "throttled", "failed", "canceled", "faulted"});
  s.checkSeconds = ServicesConfig::Number(c, where, "checkSeconds", s.checkSeconds, 0, kMaxFetchSeconds);
  s.fetchSeconds = ServicesConfig::Number(c, where, "fetchSeconds", s.fetchSeconds, 0, kMaxFetchSeconds);
  // The upper bound is seven days, 604800 seconds.
  s.throttledSeconds = ServicesConfig::Number(c, where, "throttledSeconds", s.throttledSeconds, 0, 7 * 86400.0);
  const nlohmann::json& values = ServicesConfig::Object(c, where, "values");
  for (auto it = values.begin(); it != values.end(); ++it) {
    // A value that is not a string is reported and left out; the others still load.
    if (it->is_string()) s.remote[it.key()] = it->get<std::string>();
    else ServicesConfig::Complain(where + ".values", it.key().c_str(), "not a string (an order document is text)");
  }
}

void RemoteConfigService::CheckAndFixDependenciesAsync(std::function<void(RemoteDependencyStatus)> done) {
  // Settled at the time of the call and captured, unlike the outcome of a fetch.
  RemoteDependencyStatus status =
      TheRemoteConfig().dependency == "available" ? RemoteDependencyStatus::Available : RemoteDependencyStatus::UnavailableOther;
  SdkDispatcher::Post(TheRemoteConfig().checkSeconds, [done = std::move(done), status] {
    if (done) done(status);
  });
}

// Replaces the whole set; defaults from an earlier call are not merged in.
void RemoteConfigService::SetDefaults(const std::map<std::string, std::string>& defaults) { TheRemoteConfig().defaults = defaults; }

// The first argument is ignored: a fetch goes through however recent the last one was.
void RemoteConfigService::FetchAsync(double, std::function<void(RemoteFetchTaskStatus)> done) {
  // The outcome is settled when the answer arrives, as a real service would.
  SdkDispatcher::Post(TheRemoteConfig().fetchSeconds, [done = std::move(done)] {
    RemoteConfigState& s = TheRemoteConfig();
    RemoteFetchTaskStatus task = RemoteFetchTaskStatus::Completed;
    // Cleared for each answer so that the reason of an earlier failure doesn't outlive it.
    s.reason = RemoteFetchFailureReason::None;
    if (s.fetch == "success") {
      s.last = RemoteLastFetchStatus::Success;
      // A copy, so the remote set stays ready for the next fetch. The active values are left alone
      // here.
      s.fetched = s.remote;
      s.hasFetched = true;
      s.fetchTime = Time::NowUnixMs();
    } else if (s.fetch == "pending") {
      // The task itself completes although the status says pending, and no values are brought in.
      s.last = RemoteLastFetchStatus::Pending;
    } else if (s.fetch == "throttled") {
      s.last = RemoteLastFetchStatus::Failure;
      s.reason = RemoteFetchFailureReason::Throttled;
      // The setting is in seconds and the clock in milliseconds: 3600 s ends 3,600,000 ms from
      // now.
      s.throttledEnd = Time::NowUnixMs() + int64_t(s.throttledSeconds * 1000);
      task = RemoteFetchTaskStatus::Faulted;
    } else if (s.fetch == "failed") {
      s.last = RemoteLastFetchStatus::Failure;
      s.reason = RemoteFetchFailureReason::Error;
      task = RemoteFetchTaskStatus::Faulted;
    } else if (s.fetch == "canceled") {
      s.last = RemoteLastFetchStatus::Failure;
      s.reason = RemoteFetchFailureReason::Invalid;
      task = RemoteFetchTaskStatus::Canceled;
    } else {  // faulted
      s.last = RemoteLastFetchStatus::Failure;
      s.reason = RemoteFetchFailureReason::Error;
      task = RemoteFetchTaskStatus::Faulted;
    }
    if (done) done(task);
  });
}

RemoteLastFetchStatus RemoteConfigService::LastFetchStatus() { return TheRemoteConfig().last; }
RemoteFetchFailureReason RemoteConfigService::LastFetchFailureReason() { return TheRemoteConfig().reason; }
int64_t RemoteConfigService::ThrottledEndTimeMs() { return TheRemoteConfig().throttledEnd; }
int64_t RemoteConfigService::FetchTimeMs() { return TheRemoteConfig().fetchTime; }

// Succeeds once per fetched set: a second call without a new successful fetch returns false and
// keeps the active values. Several fetches before one call count as one, with the last set
// winning.
bool RemoteConfigService::Activate() {
  RemoteConfigState& s = TheRemoteConfig();
  if (!s.hasFetched) return false;
  s.active = s.fetched;
  s.hasFetched = false;
  s.activated = true;
  return true;
}

// Stays true after the first successful Activate until Configure resets the state.
bool RemoteConfigService::Activated() { return TheRemoteConfig().activated; }

// The active value wins over the default of the same key. An unknown key gives an empty string,
// which a caller cannot tell from a key whose value is empty.
std::string RemoteConfigService::GetValue(const std::string& key) {
  const RemoteConfigState& s = TheRemoteConfig();
  if (auto it = s.active.find(key); it != s.active.end()) return it->second;
  if (auto it = s.defaults.find(key); it != s.defaults.end()) return it->second;
  return "";
}

void RemoteConfigService::LogEvent(const std::string& name) {
  TheRemoteConfig().events.push_back(name);
  Log::Info("remote config event: " + name);
}

// A reference to the live list: later events show up in it, and Configure empties it.
const std::vector<std::string>& RemoteConfigService::LoggedEvents() { return TheRemoteConfig().events; }

std::string RemoteConfigService::DependencyName() { return TheRemoteConfig().dependency; }
std::string RemoteConfigService::FetchName() { return TheRemoteConfig().fetch; }
