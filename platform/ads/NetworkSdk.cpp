/*
 * Answers an SDK start with the network's configured result, posted to SdkDispatcher after its
 * delay. The result is read when Initialize is called, so a later edit does not change it.
 */
#include "platform/ads/NetworkSdk.h"

#include "platform/ads/AdNetworkSettings.h"
#include "platform/ads/SdkDispatcher.h"

void NetworkSdk::Initialize(const std::string& network, std::function<void(bool ok)> done) {
  const AdNetworkSettings& s = AdNetworks::Get(network);
  const bool ok = s.initializes;
  SdkDispatcher::Post(s.initSeconds, [done = std::move(done), ok] {
    if (done) done(ok);
  });
}

float NetworkSdk::DeviceScale(const std::string& network) { return float(AdNetworks::Get(network).deviceScale); }
