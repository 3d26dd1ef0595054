/*
 * Shows a text as a toast through DeviceInfo, from one shared instance. Init must run first: until
 * it sets m_hasActivity, requests are dropped before their text is stored.
 */
#include "ads/ToastMessage.h"

#include "platform/Log.h"
#include "platform/device/DeviceInfo.h"

ToastMessage& ToastMessage::Instance() {
  static ToastMessage instance;
  return instance;
}

void ToastMessage::Init() { m_hasActivity = DeviceInfo::IsAndroid(); }

void ToastMessage::showToastOnUiThread(const std::string& text) {
  if (!DeviceInfo::IsAndroid() || !m_hasActivity) return;
  toastString = text;
  Toast();
}

void ToastMessage::Toast() {
  Log::Info(toastString + ": Running on UI thread");
  DeviceInfo::ShowToast(toastString);
}
