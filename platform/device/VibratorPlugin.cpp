/*
 * Stands in for the native vibration plugin by logging each call and counting the vibration
 * requests in one counter for the whole process.
 */
#include "platform/device/VibratorPlugin.h"

#include "platform/Log.h"

namespace {
int g_requests = 0;
}  // namespace

VibratorPlugin& VibratorPlugin::GetInstance(const std::string& callerObjectName) {
  // Built on the first call and shared by every caller; the name passed in only reaches the log.
  static VibratorPlugin plugin;
  Log::Info("[VibratorPlugin] GetInstance: " + callerObjectName);
  return plugin;
}

void VibratorPlugin::SetVibrator(const std::array<int64_t, 2>& pattern, int32_t repeat) {
  g_requests++;
  Log::Info("[VibratorPlugin] SetVibrator: pattern [" + std::to_string(pattern[0]) + ", " +
            std::to_string(pattern[1]) + "], repeat " + std::to_string(repeat));
}

int VibratorPlugin::RequestCount() { return g_requests; }
void VibratorPlugin::ResetRequestCount() { g_requests = 0; }
