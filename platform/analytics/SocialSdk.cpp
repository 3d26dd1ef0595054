/*
 * Keeps a process-wide started flag, which Init sets from services.json, and passes app
 * activations to AnalyticsSdk while that flag is true.
 */
#include "platform/analytics/SocialSdk.h"

#include "platform/ServicesConfig.h"
#include "platform/analytics/AnalyticsSdk.h"

namespace {
bool g_initialized = false;
std::function<void(bool)> g_onHideGame;

const nlohmann::json& Section() { return ServicesConfig::Section("social"); }
}  // namespace

bool SocialSdk::IsInitialized() { return g_initialized; }

void SocialSdk::Init(std::function<void()> onInit, std::function<void(bool)> onHideGame) {
  g_onHideGame = std::move(onHideGame);
  // When initFails is true the flag becomes false and ActivateApp records nothing. onInit still
  // runs, so a caller learns the outcome from IsInitialized.
  g_initialized = !ServicesConfig::Bool(Section(), "social", "initFails", false);
  if (onInit) onInit();
}

void SocialSdk::ActivateApp() {
  if (!g_initialized) return;
  AnalyticsSdk::Record({{"kind", "social"}, {"event", "activate_app"}, {"appId", AppId()}});
}

std::string SocialSdk::AppId() { return ServicesConfig::String(Section(), "social", "appId", "0"); }

void SocialSdk::ResetForTests() {
  g_initialized = false;
  g_onHideGame = nullptr;
}
