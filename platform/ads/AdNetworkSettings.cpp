/*
 * Turns the "networks" section of the services configuration into one settings record per ad
 * network, held in a single static map by network name. Configure empties the map and fills it
 * again, handing the struct's defaults to the readers as fallbacks. Get and Edit return references
 * into the same map, so an edit shows in later reads until Configure or Reset clears it.
 */
#include "platform/ads/AdNetworkSettings.h"

#include <map>

#include "platform/ServicesConfig.h"

namespace {
constexpr double kMaxSeconds = 600;

// A function-local static is built on first use, so it is ready even for callers that run during
// static initialization.
std::map<std::string, AdNetworkSettings>& All() {
  static std::map<std::string, AdNetworkSettings> all;
  return all;
}

AdKindSettings ReadKind(const nlohmann::json& net, const std::string& where, const char* key) {
  AdKindSettings k;
  const nlohmann::json& o = ServicesConfig::Object(net, where, key);
  // Extends the dotted path, giving for example "networks.admob.banner".
  const std::string w = where + "." + key;
  k.fill = ServicesConfig::Bool(o, w, "fill", k.fill);
  k.loadSeconds = ServicesConfig::Number(o, w, "loadSeconds", k.loadSeconds, 0, kMaxSeconds);
  k.failMessage = ServicesConfig::String(o, w, "failMessage", k.failMessage);
  if (k.failMessage.size() > 200) k.failMessage.resize(200);
  return k;
}
}  // namespace

void AdNetworks::Configure() {
  // Drops earlier edits too, so a second Configure starts from the defaults again.
  Reset();
  const nlohmann::json& nets = ServicesConfig::Section("networks");
  for (const char* name : {kGoogle, kFacebook, kVendor}) {
    const std::string where = std::string("networks.") + name;
    const nlohmann::json& n = ServicesConfig::Object(nets, "networks", name);
    AdNetworkSettings s;
    s.initializes = ServicesConfig::Bool(n, where, "initializes", s.initializes);
    s.initSeconds = ServicesConfig::Number(n, where, "initSeconds", s.initSeconds, 0, kMaxSeconds);
    s.supported = ServicesConfig::Bool(n, where, "supported", s.supported);
    s.banner = ReadKind(n, where, "banner");
    s.interstitial = ReadKind(n, where, "interstitial");
    s.rewarded = ReadKind(n, where, "rewarded");
    s.rewardedSeconds = ServicesConfig::Number(n, where, "rewardedSeconds", s.rewardedSeconds, 0, kMaxSeconds);
    s.closeAfterSeconds = ServicesConfig::Number(n, where, "closeAfterSeconds", s.closeAfterSeconds, 0, kMaxSeconds);
    s.bannerHeightPx = ServicesConfig::Number(n, where, "bannerHeightPx", s.bannerHeightPx, 1, 1000);
    s.bannerWidthPx = ServicesConfig::Number(n, where, "bannerWidthPx", s.bannerWidthPx, 1, 10000);
    s.deviceScale = ServicesConfig::Number(n, where, "deviceScale", s.deviceScale, 0, 10);
    All()[name] = s;
  }
}

// operator[] adds a default record for a name it doesn't know, so this works before Configure as
// well. The reference holds until Reset.
const AdNetworkSettings& AdNetworks::Get(const std::string& network) { return All()[network]; }
AdNetworkSettings& AdNetworks::Edit(const std::string& network) { return All()[network]; }
void AdNetworks::Reset() { All().clear(); }
