/*
 * Recognises tall-screen iPhones by model prefix or by exact pixel size in either orientation; a
 * matching size is enough whatever the model says.
 */
#include "framework/DeviceUtil.h"

#include "platform/device/DeviceInfo.h"

bool DeviceUtil::IsIphoneXDevice() {
  return IsIphoneXDevice(DeviceInfo::Model(), DeviceInfo::ScreenWidth(), DeviceInfo::ScreenHeight());
}

bool DeviceUtil::IsIphoneXDevice(const std::string& model, int w, int h) {
  if (model.starts_with("iPhone10") || model.starts_with("iPhone11")) return true;
  return (w == 2436 && h == 1125) || (w == 1125 && h == 2436) || (w == 720 && h == 1560) || (w == 1560 && h == 720);
}
