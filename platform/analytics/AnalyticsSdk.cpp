/*
 * Appends game events as JSON lines to a log in the data folder, keeps named stopwatch timers, and
 * answers remote values read from services.json. All of it shares one state object: the event
 * methods build a JSON object and pass it to WriteLine, while Open and ReloadRemoteValues fill the
 * value map through LoadServices. Open comes first, since without a file the lines are dropped and
 * without a data folder no values are read. Initialize only sets a flag and notifies subscribers;
 * events and values work without it.
 */
#include "platform/analytics/AnalyticsSdk.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "platform/ServicesConfig.h"
#include "platform/Time.h"

namespace fs = std::filesystem;

namespace {
// Time run so far is elapsed plus, when not paused, now minus started. Started at 10, paused at
// 14, resumed at 20 and stopped at 23 gives 4 + 3 = 7 seconds.
struct Timer {
  double started = 0;    // real time of the last start or resume
  double elapsed = 0;    // seconds banked before the last pause
  bool paused = false;
};

struct AnalyticsState {
  std::string dataDir;
  std::string eventsPath;
  FILE* file = nullptr;
  bool open = false;
  bool initialized = false;
  bool ready = false;
  std::map<std::string, std::string> values;
  std::map<std::string, Timer> timers;
  Signal<> updated;
  std::string lastFaults;  // the wrong-typed members last logged, so an unchanged reload says nothing more
};

AnalyticsState& TheAnalytics() {
  static AnalyticsState s;
  return s;
}

// Taken by value because the game time is added here; ordered_json keeps insertion order, so a new
// "t" comes last in the line.
void WriteLine(nlohmann::ordered_json line) {
  AnalyticsState& s = TheAnalytics();
  if (!s.file) return;
  line["t"] = Time::GameTime();
  // The replace handler writes a substitute for invalid UTF-8, where the default handler would
  // throw.
  std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  text += '\n';
  std::fputs(text.c_str(), s.file);
  std::fflush(s.file);
}

// At start the document the other services read from the same file, when they have (a file they could
// not read is an empty document there, which gives no values, as here); the file itself otherwise, and
// at every reload. A fault of the file is logged once, not at every read.
void LoadServices(bool reread) {
  AnalyticsState& s = TheAnalytics();
  // Cleared before anything can return, so a failed read leaves no values from the previous one.
  s.ready = false;
  s.values.clear();
  if (s.dataDir.empty()) return;
  const std::string path = (fs::path(s.dataDir) / "services.json").string();
  nlohmann::json read;
  const nlohmann::json* doc = reread ? nullptr : ServicesConfig::LoadedFrom(path);
  if (!doc) {
    if (!ServicesConfig::ReadDocument(path, read, "the service values are not read")) return;
    doc = &read;
  }
  // A member of the wrong type is named in one line and read as absent, as the other services do.
  std::string faults;
  auto complain = [&](const std::string& key, const std::string& what) {
    faults += path + ": analytics" + key + ": " + what + "; the default is used\n";
  };
  // A lambda, so that each early return still reaches the fault comparison below.
  auto readSection = [&] {
    auto a = doc->find("analytics");
    if (a == doc->end() || a->is_null()) return;
    if (!a->is_object()) return complain("", "not an object");
    auto ready = a->find("ready");
    if (ready != a->end() && !ready->is_boolean()) complain(".ready", "not true or false");
    if (ready == a->end() || !ready->is_boolean() || !ready->get<bool>()) return;
    // From here on the service counts as ready, even when the values member is missing or faulty
    // and lookups give their defaults.
    s.ready = true;
    auto values = a->find("values");
    if (values == a->end() || values->is_null()) return;
    if (!values->is_object()) return complain(".values", "not an object");
    for (auto it = values->begin(); it != values->end(); ++it) {
      // Values are kept as text: 3 becomes "3" and true becomes "true". A string goes through get,
      // as dump would add quotes.
      if (it->is_string()) s.values[it.key()] = it->get<std::string>();
      else if (it->is_number() || it->is_boolean()) s.values[it.key()] = it->dump();
      else complain(".values." + it.key(), "not a text, number or true/false");
    }
  };
  readSection();
  // Compares the full text, so a changed set of faults is logged whole, and one that was mended
  // and then comes back is logged again.
  if (faults == s.lastFaults) return;
  s.lastFaults = faults;
  std::istringstream lines(faults);
  for (std::string line; std::getline(lines, line);) Log::Error(line);
}

double RealSeconds() { return double(Time::RealTime()); }
}  // namespace

void AnalyticsSdk::Open(const std::string& dataDir) {
  // Ends any earlier session first, which closes its file and drops its timers, values and
  // initialized flag.
  Close();
  AnalyticsState& s = TheAnalytics();
  s.dataDir = dataDir;
  std::error_code ec;
  // With the error_code overload a failure does not throw; the fopen below then decides whether
  // events can be written.
  if (!dataDir.empty()) fs::create_directories(dataDir, ec);
  s.eventsPath = (fs::path(dataDir.empty() ? "." : dataDir) / "analytics.jsonl").string();
  s.file = std::fopen(s.eventsPath.c_str(), "ab");
  if (!s.file) Log::Warning("analytics: cannot open " + s.eventsPath + "; events are dropped");
  s.open = true;
  LoadServices(false);
}

// Subscribers of updated are kept, so they also hear of the next session.
void AnalyticsSdk::Close() {
  AnalyticsState& s = TheAnalytics();
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
  s.open = false;
  s.initialized = false;
  s.ready = false;
  s.values.clear();
  s.timers.clear();
  s.lastFaults.clear();
  s.dataDir.clear();
  s.eventsPath.clear();
}

bool AnalyticsSdk::IsOpen() { return TheAnalytics().open; }
const std::string& AnalyticsSdk::EventsPath() { return TheAnalytics().eventsPath; }

void AnalyticsSdk::Initialize() {
  TheAnalytics().initialized = true;
  TheAnalytics().updated.Invoke();
}

bool AnalyticsSdk::Initialized() { return TheAnalytics().initialized; }

void AnalyticsSdk::Record(const nlohmann::ordered_json& line) { WriteLine(line); }

void AnalyticsSdk::Design(const std::string& id) { WriteLine({{"kind", "design"}, {"id", id}}); }

void AnalyticsSdk::Design(const std::string& id, float value) {
  WriteLine({{"kind", "design"}, {"id", id}, {"value", value}});
}

void AnalyticsSdk::Progression(ProgressionStatus status, const std::string& p1, const std::optional<std::string>& p2,
                               const std::optional<std::string>& p3) {
  nlohmann::ordered_json j = {{"kind", "progression"}, {"status", Name(status)}, {"p1", p1}};
  if (p2) j["p2"] = *p2;
  if (p3) j["p3"] = *p3;
  WriteLine(std::move(j));
}

void AnalyticsSdk::Resource(ResourceFlow flow, const std::string& currency, float amount, const std::string& itemType,
                            const std::string& itemId) {
  WriteLine({{"kind", "resource"},
         {"flow", Name(flow)},
         {"currency", currency},
         {"amount", amount},
         {"itemType", itemType},
         {"itemId", itemId}});
}

void AnalyticsSdk::Ad(AdAction action, AdKind type, const std::string& network, const std::string& unit,
                      std::optional<int64_t> durationMs) {
  nlohmann::ordered_json j = {
      {"kind", "ad"}, {"action", Name(action)}, {"adType", Name(type)}, {"network", network}, {"unit", unit}};
  if (durationMs) j["duration"] = *durationMs;
  WriteLine(std::move(j));
}

void AnalyticsSdk::SetCustomDimension01(const std::string& value) {
  WriteLine({{"kind", "dimension"}, {"index", 1}, {"value", value}});
}

void AnalyticsSdk::StartTimer(const std::string& name) {
  // Overwrites a timer of the same name, banked time and pause included.
  TheAnalytics().timers[name] = Timer{RealSeconds(), 0, false};
  WriteLine({{"kind", "timer"}, {"action", "start"}, {"name", name}});
}

void AnalyticsSdk::PauseTimer(const std::string& name) {
  auto it = TheAnalytics().timers.find(name);
  // The paused check keeps a second pause from banking the same stretch twice; the line is written
  // either way.
  if (it != TheAnalytics().timers.end() && !it->second.paused) {
    it->second.elapsed += RealSeconds() - it->second.started;
    it->second.paused = true;
  }
  WriteLine({{"kind", "timer"}, {"action", "pause"}, {"name", name}});
}

void AnalyticsSdk::ResumeTimer(const std::string& name) {
  auto it = TheAnalytics().timers.find(name);
  // Only a paused timer gets a new start time, since resetting a running one would lose the time
  // since its start.
  if (it != TheAnalytics().timers.end() && it->second.paused) {
    it->second.started = RealSeconds();
    it->second.paused = false;
  }
  WriteLine({{"kind", "timer"}, {"action", "resume"}, {"name", name}});
}

int64_t AnalyticsSdk::StopTimer(const std::string& name) {
  int64_t ms = 0;
  auto it = TheAnalytics().timers.find(name);
  if (it != TheAnalytics().timers.end()) {
    double seconds = it->second.elapsed + (it->second.paused ? 0 : RealSeconds() - it->second.started);
    // Adding 0.5 before the cut rounds to the nearest millisecond: 1.2346 s is 1234.6, then
    // 1235.1, and gives 1235.
    ms = int64_t(seconds * 1000.0 + 0.5);
    TheAnalytics().timers.erase(it);
  }
  WriteLine({{"kind", "timer"}, {"action", "stop"}, {"name", name}, {"elapsed", ms}});
  return ms;
}

bool AnalyticsSdk::RemoteValuesReady() { return TheAnalytics().ready; }

std::string AnalyticsSdk::RemoteValue(const std::string& key, const std::string& defaultValue) {
  if (!TheAnalytics().ready) return defaultValue;
  auto it = TheAnalytics().values.find(key);
  return it == TheAnalytics().values.end() ? defaultValue : it->second;
}

void AnalyticsSdk::ReloadRemoteValues() {
  // Rereads the file itself, not the document already loaded; subscribers are told even when
  // nothing changed or the read failed.
  LoadServices(true);
  TheAnalytics().updated.Invoke();
}

Signal<>& AnalyticsSdk::RemoteValuesUpdated() { return TheAnalytics().updated; }

// The strings of the Name overloads go into the log lines, so changing one changes the log format.
const char* AnalyticsSdk::Name(ProgressionStatus s) {
  switch (s) {
    case ProgressionStatus::Start: return "start";
    case ProgressionStatus::Complete: return "complete";
    case ProgressionStatus::Fail: return "fail";
  }
  return "";
}

const char* AnalyticsSdk::Name(ResourceFlow f) { return f == ResourceFlow::Source ? "source" : "sink"; }

const char* AnalyticsSdk::Name(AdAction a) {
  switch (a) {
    case AdAction::Clicked: return "clicked";
    case AdAction::Show: return "show";
    case AdAction::FailedShow: return "failed_show";
    case AdAction::RewardReceived: return "reward_received";
    case AdAction::Request: return "request";
    case AdAction::Loaded: return "loaded";
  }
  return "";
}

const char* AnalyticsSdk::Name(AdKind k) {
  switch (k) {
    case AdKind::Interstitial: return "interstitial";
    case AdKind::RewardedVideo: return "rewarded_video";
    case AdKind::Banner: return "banner";
  }
  return "";
}
