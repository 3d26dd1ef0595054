/*
 * Runs the start-up tracker, the rating event and the last-login reader, and checks them by what
 * they leave behind: lines in analytics.jsonl in a scratch folder, captured log text and a count
 * of opened URLs. A test that needs configuration loads it before it adds the Analysis component,
 * because adding the component already performs the start. SetUp and TearDown both reset the
 * social SDK, whose running state outlasts an engine reset, so one test's start can't count as
 * another's.
 */
#include <ctime>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "analytics/Analysis.h"
#include "analytics/MobileNotifications.h"
#include "framework/GameEvents.h"
#include "platform/PrefStore.h"
#include "platform/SceneObject.h"
#include "platform/ServicesConfig.h"
#include "platform/analytics/SocialSdk.h"
#include "platform/device/DeviceInfo.h"

namespace {

class TrackersTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    SocialSdk::ResetForTests();
    AnalyticsSdk::Open(m_dir.Dir());
  }
  void TearDown() override {
    ServicesConfig::Clear();
    SocialSdk::ResetForTests();
    RateEvent::OpenStorePage = nullptr;
    GameFixture::TearDown();
  }
  int SocialLines() const {
    int n = 0;
    for (const std::string& l : m_dir.Lines("analytics.jsonl"))
      if (nlohmann::json::parse(l)["kind"] == "social") n++;
    return n;
  }
  ScratchDir m_dir;
};

TEST_F(TrackersTest, EveryStartReportsTheAppsActivationOnce) {
  ServicesConfig::LoadText(R"({"social": {"appId": "4242"}})");
  SceneObject::Create("Analysis")->AddComponent<Analysis>();
  EXPECT_TRUE(Game::IsAnalysisInited());
  EXPECT_EQ(SocialLines(), 1);
  EXPECT_TRUE(Log::CapturedContains(LogLevel::Info, "https://www.facebook.com/analytics/4242"));
  // A second host removes itself and starts nothing.
  Ref<SceneObject> second = SceneObject::Create("Analysis2")->AddComponent<Analysis>()->Object();
  Frames(1);
  // The Ref turns false once the object is gone, which takes the frame just run.
  EXPECT_FALSE(second);
  EXPECT_EQ(SocialLines(), 1);
  // The next start finds the SDK running and reports at once.
  Engine::Get().Reset();
  SceneObject::Create("Analysis")->AddComponent<Analysis>();
  // The total is 2 because the scratch file keeps the first start's line across the engine reset.
  EXPECT_EQ(SocialLines(), 2);
}

TEST_F(TrackersTest, AFailedStartIsLoggedAndTheGameGoesOn) {
  ServicesConfig::LoadText(R"({"social": {"initFails": true}})");
  SceneObject::Create("Analysis")->AddComponent<Analysis>();
  EXPECT_TRUE(Log::CapturedContains(LogLevel::Info, "Failed to Initialize the Facebook SDK"));
  EXPECT_EQ(SocialLines(), 0);
  // The flag is set on failure too: it says that start-up has run, not that it succeeded.
  EXPECT_TRUE(Game::IsAnalysisInited());
}

TEST_F(TrackersTest, RatingOpensTheStorePageOnlyInTheLog) {
  SceneObject::Create("Analysis")->AddComponent<Analysis>();
  int before = DeviceInfo::OpenedUrlCount();
  RateEvent().Run();
  EXPECT_EQ(DeviceInfo::OpenedUrlCount(), before + 1);
  EXPECT_TRUE(Log::CapturedContains(LogLevel::Info,
                                    "would open https://play.google.com/store/apps/details?id=com.douse.game"));
}

TEST_F(TrackersTest, TheLastLoginTimeIsReadWithItsPatternAndABadOneIsReported) {
  auto* n = SceneObject::Create("MobileNotifications")->AddComponent<MobileNotifications>();
  EXPECT_EQ(MobileNotifications::Instance(), n);
  std::time_t now = 1700000000;
  std::tm local{};
  // The expected fields go through the local-time conversion as well, so the result doesn't depend
  // on the machine's time zone.
  localtime_r(&now, &local);
  auto absent = MobileNotifications::Test(now);
  ASSERT_TRUE(absent.has_value());
  EXPECT_EQ(absent->tm_year, local.tm_year);
  EXPECT_EQ(absent->tm_min, local.tm_min);
  PrefStore::SetString(MobileNotifications::LastLoginTime, "2024-01-31 23:59:58");
  auto stored = MobileNotifications::Test(now);
  ASSERT_TRUE(stored.has_value());
  // Months count from 0 in a std::tm, so January is 0 while its day stays 31.
  EXPECT_EQ(stored->tm_mon, 0);
  EXPECT_EQ(stored->tm_mday, 31);
  EXPECT_EQ(stored->tm_sec, 58);
  PrefStore::SetString(MobileNotifications::LastLoginTime, "yesterday");
  // With nothing stored the time passed in is used, but an unreadable value gives an empty result
  // and a warning.
  EXPECT_FALSE(MobileNotifications::Test(now).has_value());
  EXPECT_TRUE(Log::CapturedContains(LogLevel::Warning, "LastLoginTime: \"yesterday\""));
}

}  // namespace
