// The start of a stand-in ad network's SDK and what it reports about the device.
#pragma once
#include <functional>
#include <string>

class NetworkSdk {
 public:
  // Answers on the main loop after the network's initSeconds: whether the start succeeded.
  static void Initialize(const std::string& network, std::function<void(bool ok)> done);
  static float DeviceScale(const std::string& network);
};
