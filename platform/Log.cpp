/*
 * Sends each message to up to three places: stderr unless quiet, a file if one is open, and a
 * bounded list in memory. Info, Warning and Error all funnel into Write, which holds one mutex
 * throughout, so lines from different threads do not mix. The same mutex guards changes to the
 * file and the quiet flag.
 */
#include "platform/Log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace {

struct LogState {
  std::mutex mutex;
  FILE* file = nullptr;
  bool quiet = false;
  std::vector<std::pair<LogLevel, std::string>> captured;
};

// Built on first use, so code that logs during static initialisation finds it ready.
LogState& TheLogState() {
  static LogState state;
  return state;
}

std::string Timestamp() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t seconds = system_clock::to_time_t(now);
  // The remainder is the part of the current second that strftime cannot print; it is appended as
  // three digits, such as ".042".
  auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&seconds, &local);
  char buffer[40];
  size_t n = std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
  std::snprintf(buffer + n, sizeof buffer - n, ".%03d", static_cast<int>(millis));
  return buffer;
}

}  // namespace

const char* Log::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  // Reached only by a value outside the enumerators, for instance one made by a cast.
  return "info";
}

void Log::Info(const std::string& line) { Write(LogLevel::Info, line); }
void Log::Warning(const std::string& line) { Write(LogLevel::Warning, line); }
void Log::Error(const std::string& line) { Write(LogLevel::Error, line); }

void Log::Write(LogLevel level, const std::string& line) {
  LogState& s = TheLogState();
  std::lock_guard lock(s.mutex);
  std::string plain = std::string("[") + LevelName(level) + "] " + line;
  if (!s.quiet) {
    std::fprintf(stderr, "%s\n", plain.c_str());
  }
  if (s.file) {
    // Flushed per line: the lines before a crash are the ones worth having.
    std::fprintf(s.file, "%s %s\n", Timestamp().c_str(), plain.c_str());
    std::fflush(s.file);
  }
  // Makes room before appending: with 2000 lines held, one is erased from the front, so the list
  // ends at 2000 again.
  if (s.captured.size() >= kMaxCaptured) {
    s.captured.erase(s.captured.begin(), s.captured.begin() + (s.captured.size() - kMaxCaptured + 1));
  }
  // Stored without the "[level]" prefix, so CapturedContains matches against the message alone.
  s.captured.emplace_back(level, line);
}

bool Log::OpenFile(const std::string& path) {
  // Opened before the old file is touched, so a failed call leaves logging to the earlier file as
  // it was. Append mode keeps what the file already holds.
  FILE* file = std::fopen(path.c_str(), "ae");
  {
    LogState& s = TheLogState();
    std::lock_guard lock(s.mutex);
    if (file) {
      if (s.file) std::fclose(s.file);
      s.file = file;
    }
  }
  if (!file) {
    // Must come after the block above has released the mutex: Warning ends in Write, which locks
    // it again, and std::mutex cannot be locked twice by one thread.
    Warning("cannot open the log file " + path);
    return false;
  }
  return true;
}

void Log::CloseFile() {
  LogState& s = TheLogState();
  std::lock_guard lock(s.mutex);
  if (s.file) {
    std::fclose(s.file);
    // Cleared so that Write skips the file and a second CloseFile does nothing.
    s.file = nullptr;
  }
}

void Log::SetQuiet(bool quiet) {
  LogState& s = TheLogState();
  std::lock_guard lock(s.mutex);
  s.quiet = quiet;
}

const std::vector<std::pair<LogLevel, std::string>>& Log::Captured() { return TheLogState().captured; }

void Log::ClearCaptured() {
  LogState& s = TheLogState();
  std::lock_guard lock(s.mutex);
  s.captured.clear();
}

bool Log::CapturedContains(LogLevel level, const std::string& text) {
  LogState& s = TheLogState();
  std::lock_guard lock(s.mutex);
  for (const auto& [l, line] : s.captured) {
    if (l == level && line.find(text) != std::string::npos) return true;
  }
  return false;
}

int Log::CapturedCount(LogLevel level) {
  LogState& s = TheLogState();
  std::lock_guard lock(s.mutex);
  int n = 0;
  // The comparison adds 1 for a match and 0 otherwise. Lines already pushed out by the limit are
  // not counted.
  for (const auto& entry : s.captured) n += entry.first == level;
  return n;
}
