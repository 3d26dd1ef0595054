// Our analytics service stand-in. Every event is one JSON object a line appended to analytics.jsonl in
// the data folder, flushed at once, with the game time "t":
//   {"kind":"design","id":"homepage:enter"}                    ("value" when one is given)
//   {"kind":"progression","status":"start","p1":"game","p2":"level","p3":"4"}   (absent strings left out)
//   {"kind":"resource","flow":"sink","currency":"gold","amount":300,"itemType":"skin","itemId":"skin_7"}
//   {"kind":"ad","action":"show","adType":"rewarded_video","network":"admob","unit":"...","duration":1234}
//   {"kind":"dimension","index":1,"value":"level-b"}
//   {"kind":"timer","action":"start","name":"..."}             (a stop adds "elapsed" in milliseconds)
// Remote values come from services.json in the data folder:
//   {"analytics": {"ready": true, "values": {"show_ad": "1", "fct": "1"}}}
// No file, "ready" not true, or a file that is not valid JSON (logged once): the values are not ready.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Signal.h"

enum class ProgressionStatus { Start, Complete, Fail };
enum class ResourceFlow { Source, Sink };
enum class AdAction { Clicked, Show, FailedShow, RewardReceived, Request, Loaded };
enum class AdKind { Interstitial, RewardedVideo, Banner };

class AnalyticsSdk {
 public:
  // Appends to <dataDir>/analytics.jsonl and reads <dataDir>/services.json. Events sent while the SDK is
  // not open are dropped.
  static void Open(const std::string& dataDir);
  static void Close();
  static bool IsOpen();
  static const std::string& EventsPath();

  // The game's start of the service; subscribers of RemoteValuesUpdated hear of the values it has.
  static void Initialize();
  static bool Initialized();

  static void Design(const std::string& id);
  static void Design(const std::string& id, float value);
  static void Progression(ProgressionStatus status, const std::string& p1,
                          const std::optional<std::string>& p2 = std::nullopt,
                          const std::optional<std::string>& p3 = std::nullopt);
  static void Resource(ResourceFlow flow, const std::string& currency, float amount, const std::string& itemType,
                       const std::string& itemId);
  static void Ad(AdAction action, AdKind type, const std::string& network, const std::string& unit,
                 std::optional<int64_t> durationMs = std::nullopt);
  static void SetCustomDimension01(const std::string& value);

  // Named timers over real (unscaled) time. Starting a running timer starts it again; stopping one that
  // does not run gives 0.
  // One line of another kind, from the other trackers' stand-ins ({"kind": "social", ...}).
  static void Record(const nlohmann::ordered_json& line);

  static void StartTimer(const std::string& name);
  static void PauseTimer(const std::string& name);
  static void ResumeTimer(const std::string& name);
  static int64_t StopTimer(const std::string& name);  // elapsed milliseconds, pauses left out

  static bool RemoteValuesReady();
  // The remote value as text, or `defaultValue` when not ready or absent.
  static std::string RemoteValue(const std::string& key, const std::string& defaultValue);
  // Reads services.json again and tells the subscribers.
  static void ReloadRemoteValues();
  static Signal<>& RemoteValuesUpdated();

  static const char* Name(ProgressionStatus s);
  static const char* Name(ResourceFlow f);
  static const char* Name(AdAction a);
  static const char* Name(AdKind k);
};
