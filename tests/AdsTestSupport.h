// A mediator over scripted adapters, for the tests of the ad layer.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "ads/AdBase.h"
#include "ads/Ads.h"
#include "ads/AdsAdapters.h"
#include "ads/AdsRemoteConfig.h"
#include "platform/SceneObject.h"
#include "platform/ServicesConfig.h"
#include "platform/Application.h"
#include "platform/ads/AdNetworkSettings.h"
#include "platform/ads/AdScreen.h"
#include "platform/ads/RemoteConfigService.h"
#include "platform/ads/VendorAdsSdk.h"
#include "platform/ads/SdkDispatcher.h"
#include "platform/device/DeviceInfo.h"

// One answer of a task's callback.
struct AdAnswer {
  bool succ;
  bool rewarded;
  Advertiser ad;
  int64_t frame;
};

// An adapter that answers as a test tells it: shows succeed or fail over, and every task it was given
// stays reachable for later reports.
class ScriptedAdapter : public AdBase {
 public:
  explicit ScriptedAdapter(::Advertiser kind) : m_kind(kind) {}
  ::Advertiser Advertiser() const override { return m_kind; }
  void InitSdkParams() override {}
  Routine Init() override { co_return; }
  std::string Name() const override { return EnumName(m_kind); }
  std::string GetPlacementId(AdPlacement, int idx) const override { return "unit" + std::to_string(idx); }
  bool ShowInterstitial(const AdTaskPtr& task, int idIdx) override { return Show(task, idIdx); }
  bool ShowRewardedVideo(const AdTaskPtr& task, int idIdx) override {
    asked.push_back(task->Placement);
    return Show(task, idIdx);
  }
  bool ShowBanner(const AdTaskPtr& task, int idIdx) override { return Show(task, idIdx); }
  bool IsRewardedVideoReady(AdPlacement) override { return ready; }

  bool Show(const AdTaskPtr& task, int idIdx) {
    shows.push_back(idIdx);
    last = task;
    if (fillIdx >= 0 && idIdx == fillIdx) return true;  // the test reports the end itself
    task->ReqNextAd();
    return false;
  }

  int fillIdx = -1;  // the unit index that shows; others fail over
  bool ready = false;
  std::vector<int> shows;
  std::vector<AdPlacement> asked;
  AdTaskPtr last;

 private:
  ::Advertiser m_kind;
};

class AdsFixture : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    SdkDispatcher::Clear();
    ServicesConfig::Clear();
    DeviceInfo::ResetConfiguration();
    AdsRemoteConfig::ResetForTests();
    AdNetworks::Reset();
    AdScreen::Reset();
    VendorAdsSdk::Reset();
    Ads::CanShowBanner = false;
    Ads::BannerHeight = 50;
  }
  void TearDown() override {
    AdsAdapters::SetMaker(nullptr);
    AdScreen::Reset();
    VendorAdsSdk::Reset();
    AdNetworks::Reset();
    SdkDispatcher::Clear();
    ServicesConfig::Clear();
    DeviceInfo::ResetConfiguration();
    AdsRemoteConfig::ResetForTests();
    GameFixture::TearDown();
  }
  // services.json as `json`, read the way the game reads it at start.
  void Services(const std::string& json) {
    ServicesConfig::LoadText(json);
    DeviceInfo::Configure();
    RemoteConfigService::Configure();
    AdNetworks::Configure();
  }
  // A mediator over the real adapters, with every network created when `all` is set.
  Ads* MakeReal(bool all = false) {
    SceneObject* o = SceneObject::Create("Ads");
    o->SetActive(false);
    Ads* ads = o->AddComponent<Ads>();
    if (all) ads->adDisabled.clear();
    o->SetActive(true);
    return ads;
  }
  // Analytics events written so far, of kind "ad".
  std::vector<nlohmann::json> AdEvents() const {
    std::vector<nlohmann::json> out;
    for (const std::string& l : m_events.Lines("analytics.jsonl")) {
      auto j = nlohmann::json::parse(l);
      if (j["kind"] == "ad") out.push_back(j);
    }
    return out;
  }
  bool HasAdEvent(const std::string& action, const std::string& network, const std::string& unit) const {
    for (const auto& e : AdEvents())
      if (e["action"] == action && e["network"] == network && e["unit"] == unit) return true;
    return false;
  }
  void OpenAnalytics() { AnalyticsSdk::Open(m_events.Dir()); }
  ScratchDir m_events;
  // A mediator whose adapters are scripted; `configure` runs before it comes alive.
  template <class F>
  Ads* MakeScripted(F configure) {
    AdsAdapters::SetMaker([this](Advertiser kind) {
      auto a = std::make_unique<ScriptedAdapter>(kind);
      scripted.push_back(a.get());
      return a;
    });
    SceneObject* o = SceneObject::Create("Ads");
    o->SetActive(false);
    Ads* ads = o->AddComponent<Ads>();
    configure(*ads);
    o->SetActive(true);
    return ads;
  }
  Ads* MakeScripted() {
    return MakeScripted([](Ads&) {});
  }
  ScriptedAdapter* Scripted(Advertiser kind) {
    for (auto* a : scripted)
      if (a->Advertiser() == kind) return a;
    return nullptr;
  }
  AdCallback Record() {
    return [this](bool s, bool r, Advertiser a) { answers.push_back({s, r, a, Time::FrameCount()}); };
  }

  std::vector<ScriptedAdapter*> scripted;
  std::vector<AdAnswer> answers;
};
