// The game's own native vibration plugin, as the game reaches it through the bridge to Android platform
// classes. The class's static GetInstance(callerObjectName) hands back the plugin object; its
// SetVibrator(pattern, repeat) vibrates once along the pattern, read as the platform's vibration service
// reads one: alternating off and on milliseconds, starting with an off time, repeat -1 for no repetition.
//
// On the desktop nothing vibrates: each call is one log line, and vibration requests are counted for the
// automation dump and the tests.
//   "[VibratorPlugin] GetInstance: <caller object name>"
//   "[VibratorPlugin] SetVibrator: pattern [15, 30], repeat -1"
#pragma once
#include <array>
#include <cstdint>
#include <string>

class VibratorPlugin {
 public:
  static VibratorPlugin& GetInstance(const std::string& callerObjectName);
  void SetVibrator(const std::array<int64_t, 2>& pattern, int32_t repeat);

  // SetVibrator calls since the start (or the last ResetRequestCount).
  static int RequestCount();
  static void ResetRequestCount();

 private:
  VibratorPlugin() = default;
};
