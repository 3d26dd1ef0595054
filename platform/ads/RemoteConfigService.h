// Our remote-configuration service stand-in: a dependency check, registered defaults, one fetch with an
// outcome, activation of the fetched values, and the service's own event log. Configured by the
// "remoteConfig" member of services.json:
//
//   "remoteConfig": {"dependency": "available" | "unavailable", "checkSeconds": 0.2,
//                    "fetch": "success" | "pending" | "throttled" | "failed" | "canceled" | "faulted",
//                    "fetchSeconds": 0.5, "throttledSeconds": 3600, "values": {"ad_inter": "{...}"}}
//
// Every answer reaches the caller through the SdkDispatcher, on the main loop.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

enum class RemoteDependencyStatus { Available, UnavailableOther };
enum class RemoteFetchTaskStatus { Completed, Canceled, Faulted };
enum class RemoteLastFetchStatus { None, Success, Pending, Failure };
enum class RemoteFetchFailureReason { None, Throttled, Error, Invalid };

class RemoteConfigService {
 public:
  // Reads the "remoteConfig" section of the loaded services document; forgets defaults, fetches and events.
  static void Configure();

  static void CheckAndFixDependenciesAsync(std::function<void(RemoteDependencyStatus)> done);
  static void SetDefaults(const std::map<std::string, std::string>& defaults);
  // A fetch whose cached values are older than `cacheExpirySeconds` (0: always fresh).
  static void FetchAsync(double cacheExpirySeconds, std::function<void(RemoteFetchTaskStatus)> done);
  static RemoteLastFetchStatus LastFetchStatus();
  static RemoteFetchFailureReason LastFetchFailureReason();
  // Wall-clock milliseconds: when the throttle ends, and when the last fetch succeeded.
  static int64_t ThrottledEndTimeMs();
  static int64_t FetchTimeMs();
  // Makes the fetched values the ones GetValue answers; false when there was nothing new.
  static bool Activate();
  static bool Activated();
  // The activated value, else the registered default, else "".
  static std::string GetValue(const std::string& key);
  // The service's own analytics.
  static void LogEvent(const std::string& name);
  static const std::vector<std::string>& LoggedEvents();

  // For the dump: "available"/"unavailable", the configured fetch outcome.
  static std::string DependencyName();
  static std::string FetchName();
};
