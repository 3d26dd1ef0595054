/*
 * Activates the app by one of two paths: at once when the SDK is already initialized, otherwise
 * from the callback handed to SocialSdk::Init. Standard exceptions thrown during Init end here as
 * a warning, so the caller carries on.
 */
#include "analytics/FBWrapper.h"

#include <exception>

#include "platform/Log.h"
#include "platform/analytics/SocialSdk.h"

void FBWrapper::Init() {
  try {
    if (SocialSdk::IsInitialized()) {
      SocialSdk::ActivateApp();
      return;
    }
    SocialSdk::Init(FB_InitCallback, FB_OnHideGame);
  } catch (const std::exception& e) {
    // The game runs on without this tracker.
    Log::Warning(e.what());
  }
}

void FBWrapper::FB_InitCallback() {
  if (!SocialSdk::IsInitialized()) {
    Log::Info("Failed to Initialize the Facebook SDK");
    return;
  }
  SocialSdk::ActivateApp();
  Log::Info("Facebook SDK started; its analytics: https://www.facebook.com/analytics/" + SocialSdk::AppId());
}

void FBWrapper::FB_OnHideGame(bool) {}
