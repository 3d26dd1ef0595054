// The log of the ad layer. Every line starts with "[ads]"; both switches are off, so in the shipped game
// nothing written here reaches the engine log (the lines the ad code writes to the engine log directly
// always do). DEBUG also shows each line as an Android toast.
#pragma once
#include <string>

class Logger {
 public:
  static inline bool DEBUG = false;
  static inline bool Enable = false;

  static void Log(const std::string& message);
  static void LogWarning(const std::string& message);
  static void LogError(const std::string& message);
};
