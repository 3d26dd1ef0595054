/*
 * Funnels the three log levels into one writer, so a line carries no mark of its severity. The
 * engine log and toast switches work independently of each other.
 */
#include "ads/Logger.h"

#include "ads/ToastMessage.h"
#include "platform/Log.h"

namespace {
void WriteLog(const std::string& message) {
  if (Logger::Enable) Log::Info("[ads]" + message);
  if (Logger::DEBUG) ToastMessage::Instance().showToastOnUiThread(message);
}
}  // namespace

void Logger::Log(const std::string& message) { WriteLog(message); }
void Logger::LogWarning(const std::string& message) { WriteLog(message); }
void Logger::LogError(const std::string& message) { WriteLog(message); }
