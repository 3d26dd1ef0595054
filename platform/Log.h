// The engine's log: one line per message to stderr, optionally appended to a file, and kept in memory so
// tests can check what was reported.
#pragma once
#include <string>
#include <utility>
#include <vector>

enum class LogLevel { Info, Warning, Error };

class Log {
 public:
  static void Info(const std::string& line);
  static void Warning(const std::string& line);
  static void Error(const std::string& line);
  static void Write(LogLevel level, const std::string& line);

  // Also appends every line, with a wall-clock timestamp, to this file (douse.log in the data dir).
  // Returns false (and logs a warning) when the file cannot be opened.
  static bool OpenFile(const std::string& path);
  static void CloseFile();

  // Quiet: nothing goes to stderr (tests); the file and the captured lines still get everything.
  static void SetQuiet(bool quiet);

  // Every line since the last ClearCaptured(), oldest first; only the most recent kMaxCaptured are kept.
  static const std::vector<std::pair<LogLevel, std::string>>& Captured();
  static void ClearCaptured();
  // True when a captured line of this level contains the text (tests).
  static bool CapturedContains(LogLevel level, const std::string& text);
  // How many captured lines are of this level (tests).
  static int CapturedCount(LogLevel level);

  static const char* LevelName(LogLevel level);

  static constexpr size_t kMaxCaptured = 2000;
};
