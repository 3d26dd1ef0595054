// The whole game scene with scripted ad networks: a test decides whether a rewarded video is ready and
// how a shown one ends.
#pragma once
#include <vector>

#include "AdsTestSupport.h"
#include "ScreensFixture.h"

class VideoFixture : public ScreensFixture {
 protected:
  void SetUp() override {
    ScreensFixture::SetUp();
    SdkDispatcher::Clear();
    ServicesConfig::Clear();
    DeviceInfo::ResetConfiguration();
    AdsRemoteConfig::ResetForTests();
    AdsAdapters::SetMaker([this](Advertiser kind) {
      auto a = std::make_unique<ScriptedAdapter>(kind);
      scripted.push_back(a.get());
      return a;
    });
  }
  void TearDown() override {
    AdsAdapters::SetMaker(nullptr);
    SdkDispatcher::Clear();
    ServicesConfig::Clear();
    DeviceInfo::ResetConfiguration();
    AdsRemoteConfig::ResetForTests();
    scripted.clear();
    ScreensFixture::TearDown();
  }
  // The scene as the binary builds it.
  GamePlay* StartWithAds(int group, int level = 1) { return StartGame(group, level); }
  ScriptedAdapter* AdMob() {
    for (auto* a : scripted)
      if (a->Advertiser() == Advertiser::AdMob) return a;
    return nullptr;
  }
  // A video is loaded (or not) on the network; a shown one plays until the test ends it.
  void Serve(bool ready) {
    AdMob()->ready = ready;
    AdMob()->fillIdx = ready ? 0 : -1;
  }
  // The video on show ends, watched to its reward or closed early.
  void EndVideo(bool rewarded) {
    ASSERT_TRUE(AdMob()->last);
    AdMob()->last->OnAdCompletedSuccess(rewarded, Advertiser::AdMob);
    AdMob()->last = nullptr;
  }

  std::vector<ScriptedAdapter*> scripted;
  ScratchDir m_dir;  // services.json for the remote values
};
