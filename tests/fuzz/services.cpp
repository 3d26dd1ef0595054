// services.json in the data folder, which the device, the remote-configuration service, the ad networks
// and the analytics stand-in read at start: any file gives defaults for what it gets wrong, never a crash.
#include <fstream>

#include "FuzzInput.h"
#include "platform/ServicesConfig.h"
#include "platform/ads/RemoteConfigService.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "platform/device/DeviceInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  const std::string text = fuzz::Text(data, size);
  ServicesConfig::LoadText(text, "services.json");
  DeviceInfo::Configure();
  DeviceInfo::Country();
  RemoteConfigService::Configure();
  for (const char* key : {"ad_inter", "ad_banner", "ad_config"}) RemoteConfigService::GetValue(key);
  ServicesConfig::Clear();

  // The analytics stand-in reads the same file from the data folder.
  std::ofstream(fuzz::ScratchDir() + "/services.json", std::ios::binary | std::ios::trunc) << text;
  AnalyticsSdk::Open(fuzz::ScratchDir());
  AnalyticsSdk::RemoteValue("show_ad", "0");
  AnalyticsSdk::Close();
  return 0;
}
