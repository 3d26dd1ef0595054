// Device checks for the safe-area and tablet layouts.
#pragma once
#include <string>

class DeviceUtil {
 public:
  // The device model starts with "iPhone10" or "iPhone11", or the screen is 2436 x 1125, 1125 x 2436,
  // 720 x 1560 or 1560 x 720 pixels.
  static bool IsIphoneXDevice();
  static bool IsIphoneXDevice(const std::string& model, int width, int height);
};
