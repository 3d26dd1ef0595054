#include "platform/ads/RemoteConfigService.h"

#include "platform/Log.h"
#include "platform/ServicesConfig.h"
#include "platform/Time.h"
#include "platform/ads/SdkDispatcher.h"

namespace {
constexpr double kMaxSeconds = 3600;

struct State {
  std::string dependency = "available";
  std::string fetch = "success";
  double checkSeconds = 0.1;
  double fetchSeconds = 0.3;
  double throttledSeconds = 3600;
  std::map<std::string, std::string> remote;  // what a fetch brings
  std::map<std::string, std::string> defaults;
  std::map<std::string, std::string> fetched;
  std::map<std::string, std::string> active;
  bool hasFetched = false;
  bool activated = false;
  RemoteLastFetchStatus last = RemoteLastFetchStatus::None;
  RemoteFetchFailureReason reason = RemoteFetchFailureReason::None;
  int64_t throttledEnd = 0;
  int64_t fetchTime = 0;
  std::vector<std::string> events;
};
State& S() {
  static State s;
  return s;
}
}  // namespace

void RemoteConfigService::Configure() {
  State& s = S();
  s = State{};
  const nlohmann::json& c = ServicesConfig::Section("remoteConfig");
  const std::string where = "remoteConfig";
  s.dependency = ServicesConfig::String(c, where, "dependency", "available", {"available", "unavailable"});
  s.fetch = ServicesConfig::String(c, where, "fetch", "success",
                                   {"success", "pending", "throttled", "failed", "canceled", "faulted"});
  s.checkSeconds = ServicesConfig::Number(c, where, "checkSeconds", s.checkSeconds, 0, kMaxSeconds);
  s.fetchSeconds = ServicesConfig::Number(c, where, "fetchSeconds", s.fetchSeconds, 0, kMaxSeconds);
  s.throttledSeconds = ServicesConfig::Number(c, where, "throttledSeconds", s.throttledSeconds, 0, 7 * 86400.0);
  const nlohmann::json& values = ServicesConfig::Object(c, where, "values");
  for (auto it = values.begin(); it != values.end(); ++it) {
    if (it->is_string()) s.remote[it.key()] = it->get<std::string>();
    else ServicesConfig::Complain(where + ".values", it.key().c_str(), "not a string (an order document is text)");
  }
}

void RemoteConfigService::CheckAndFixDependenciesAsync(std::function<void(RemoteDependencyStatus)> done) {
  RemoteDependencyStatus status =
      S().dependency == "available" ? RemoteDependencyStatus::Available : RemoteDependencyStatus::UnavailableOther;
  SdkDispatcher::Post(S().checkSeconds, [done = std::move(done), status] {
    if (done) done(status);
  });
}

void RemoteConfigService::SetDefaults(const std::map<std::string, std::string>& defaults) { S().defaults = defaults; }

void RemoteConfigService::FetchAsync(double, std::function<void(RemoteFetchTaskStatus)> done) {
  // The outcome is settled when the answer arrives, as a real service would.
  SdkDispatcher::Post(S().fetchSeconds, [done = std::move(done)] {
    State& s = S();
    RemoteFetchTaskStatus task = RemoteFetchTaskStatus::Completed;
    s.reason = RemoteFetchFailureReason::None;
    if (s.fetch == "success") {
      s.last = RemoteLastFetchStatus::Success;
      s.fetched = s.remote;
      s.hasFetched = true;
      s.fetchTime = Time::NowUnixMs();
    } else if (s.fetch == "pending") {
      s.last = RemoteLastFetchStatus::Pending;
    } else if (s.fetch == "throttled") {
      s.last = RemoteLastFetchStatus::Failure;
      s.reason = RemoteFetchFailureReason::Throttled;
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

RemoteLastFetchStatus RemoteConfigService::LastFetchStatus() { return S().last; }
RemoteFetchFailureReason RemoteConfigService::LastFetchFailureReason() { return S().reason; }
int64_t RemoteConfigService::ThrottledEndTimeMs() { return S().throttledEnd; }
int64_t RemoteConfigService::FetchTimeMs() { return S().fetchTime; }

bool RemoteConfigService::Activate() {
  State& s = S();
  if (!s.hasFetched) return false;
  s.active = s.fetched;
  s.hasFetched = false;
  s.activated = true;
  return true;
}

bool RemoteConfigService::Activated() { return S().activated; }

std::string RemoteConfigService::GetValue(const std::string& key) {
  const State& s = S();
  if (auto it = s.active.find(key); it != s.active.end()) return it->second;
  if (auto it = s.defaults.find(key); it != s.defaults.end()) return it->second;
  return "";
}

void RemoteConfigService::LogEvent(const std::string& name) {
  S().events.push_back(name);
  Log::Info("remote config event: " + name);
}

const std::vector<std::string>& RemoteConfigService::LoggedEvents() { return S().events; }

std::string RemoteConfigService::DependencyName() { return S().dependency; }
std::string RemoteConfigService::FetchName() { return S().fetch; }
