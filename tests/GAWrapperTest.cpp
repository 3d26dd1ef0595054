#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "platform/Application.h"
#include "platform/SceneObject.h"
#include "platform/ServicesConfig.h"

namespace {

class AnalyticsFixture : public GameFixture {
 protected:
  void TearDown() override {
    AnalyticsSdk::Close();
    GameFixture::TearDown();
  }
  // The events written so far, parsed.
  std::vector<nlohmann::json> Events() const {
    std::vector<nlohmann::json> out;
    for (const std::string& l : m_dir.Lines("analytics.jsonl")) out.push_back(nlohmann::json::parse(l));
    return out;
  }
  nlohmann::json Last() const {
    auto all = Events();
    return all.empty() ? nlohmann::json() : all.back();
  }
  GAWrapper* MakeWrapper() { return SceneObject::Create("GAWrapper")->AddComponent<GAWrapper>(); }
  void Services(const std::string& json) {
    m_dir.Write("services.json", json);
    AnalyticsSdk::Open(m_dir.Dir());
  }
  ScratchDir m_dir;
};

class GAWrapperTest : public AnalyticsFixture {
 protected:
  void SetUp() override {
    AnalyticsFixture::SetUp();
    AnalyticsSdk::Open(m_dir.Dir());
    m_ga = MakeWrapper();
  }
  GAWrapper* m_ga = nullptr;
};

TEST_F(GAWrapperTest, StartUpDrawsTheGroupAndSetsTheDimension) {
  EXPECT_TRUE(GAWrapper::Inited());
  EXPECT_EQ(GAWrapper::Instance(), m_ga);
  EXPECT_TRUE(m_ga->Object()->SurvivesSceneLoad());
  ASSERT_TRUE(PrefStore::HasKey("ABLevel"));
  const char* dims[] = {"level-a", "level-b", "level-c"};
  nlohmann::json first = Events().at(0);
  EXPECT_EQ(first["kind"], "dimension");
  EXPECT_EQ(first["index"], 1);
  EXPECT_EQ(first["value"], dims[PrefStore::GetInt("ABLevel")]);
  EXPECT_EQ(Engine::Get().Dump()["Group"], m_ga->ABLevel.Letter());
  EXPECT_TRUE(Log::CapturedContains(LogLevel::Info, "IsCommandCenterReady false"));

  Ref<SceneObject> second = MakeWrapper()->Object();
  Frames(1);
  EXPECT_FALSE(second);
  EXPECT_EQ(GAWrapper::Instance(), m_ga);
}

// A stored group outside 0..2 (a damaged store) is read as C by every reader, the dump included.
TEST_F(AnalyticsFixture, AStoredGroupOutOfRangeCountsAsCEverywhere) {
  for (int stored : {-1, 7}) {
    PrefStore::SetInt("ABLevel", stored);
    AnalyticsSdk::Open(m_dir.Dir());
    GAWrapper* ga = MakeWrapper();
    EXPECT_EQ(Engine::Get().Dump()["Group"], "C") << stored;
    EXPECT_EQ(Events().back()["value"], "level-c") << stored;
    EXPECT_TRUE(GAWrapper::EnableCoin()) << stored;
    EXPECT_EQ(PrefStore::GetInt("ABLevel"), stored);  // kept as it was
    SceneObject::Destroy(ga->Object());
    Frames(1);
  }
}

TEST_F(GAWrapperTest, EventsAreWrittenAsOneJsonLineEach) {
  struct Case {
    std::function<void(GAWrapper&)> send;
    nlohmann::json expected;  // every member must match; others are not checked
  };
  const Case cases[] = {
      {[](GAWrapper& g) { g.DE_Enter(); }, {{"kind", "design"}, {"id", "homepage:enter"}}},
      {[](GAWrapper& g) { g.DE_ShopSelect(4); }, {{"kind", "design"}, {"id", "homepage:shop:skin_4"}}},
      {[](GAWrapper& g) { g.HomePageGamePageLevelRepeatDead(12, 3); },
       {{"kind", "design"}, {"id", "homePage:gamePage:repeat:repeat_12:3"}}},
      {[](GAWrapper& g) { g.OnProgressionStart(4); },
       {{"kind", "progression"}, {"status", "start"}, {"p1", "game"}, {"p2", "level"}, {"p3", "4"}}},
      {[](GAWrapper& g) { g.PE_ResetClickCount(9, 2); },
       {{"kind", "progression"}, {"status", "complete"}, {"p1", "continuePage2"}, {"p2", "2"}, {"p3", "9"}}},
      {[](GAWrapper& g) { g.PE_VideoReviveClick(false, 6); },
       {{"kind", "progression"}, {"status", "fail"}, {"p1", "Continue_get"}, {"p2", "no"}, {"p3", "6"}}},
      {[](GAWrapper& g) { g.RE_ShopBuySkin(7, 300); },
       {{"kind", "resource"}, {"flow", "sink"}, {"currency", "gold"}, {"amount", 300}, {"itemType", "skin"},
        {"itemId", "skin_7"}}},
      {[](GAWrapper& g) { g.RE_TimeRevive(); },
       {{"kind", "resource"}, {"flow", "source"}, {"currency", "time"}, {"amount", 5}, {"itemType", "continue"}}},
  };
  for (const Case& c : cases) {
    c.send(*m_ga);
    nlohmann::json line = Last();
    for (auto it = c.expected.begin(); it != c.expected.end(); ++it) EXPECT_EQ(line[it.key()], it.value()) << line.dump();
    EXPECT_TRUE(line.contains("t"));
  }

  // Absent progression strings are left out.
  m_ga->PE_SKinRewardGet(8);
  nlohmann::json skin = Last();
  EXPECT_EQ(skin["p2"], "8");
  EXPECT_FALSE(skin.contains("p3"));
  // Purchases send nothing.
  size_t before = Events().size();
  m_ga->NewBusinessEvent("USD", 1, "item", "id", "cart", "receipt");
  EXPECT_EQ(Events().size(), before);
}

TEST_F(GAWrapperTest, AdEventsCarryTheirDurationWhenGiven) {
  AnalyticsSdk::Ad(AdAction::FailedShow, AdKind::Banner, "admob", "unit-1");
  nlohmann::json plain = Last();
  EXPECT_EQ(plain["action"], "failed_show");
  EXPECT_EQ(plain["adType"], "banner");
  EXPECT_FALSE(plain.contains("duration"));
  AnalyticsSdk::Ad(AdAction::Show, AdKind::RewardedVideo, "admob", "unit-2", 1500);
  EXPECT_EQ(Last()["duration"], 1500);
  EXPECT_EQ(Last()["adType"], "rewarded_video");
}

TEST_F(GAWrapperTest, ThePausedApplicationPausesTheRewardTimer) {
  m_ga->StartRewardTimer("hint");
  EXPECT_EQ(m_ga->CurrentRewardedVideoPlacement(), "hint");
  Seconds(1);
  // The window loses its focus and gets it back: the platform tells the wrapper.
  Application::SetPaused(true, Application::kWindow);
  Seconds(5);
  Application::SetPaused(false, Application::kWindow);
  Seconds(0.5f);
  int64_t ms = m_ga->StopRewardTimer("hint");
  EXPECT_NEAR(double(ms), 1500.0, 20.0);
  EXPECT_FALSE(m_ga->CurrentRewardedVideoPlacement().has_value());
  std::vector<std::string> actions;
  for (auto& e : Events())
    if (e["kind"] == "timer") actions.push_back(e["action"]);
  EXPECT_EQ(actions, (std::vector<std::string>{"start", "pause", "resume", "stop"}));
}

class GAWrapperRemoteTest : public AnalyticsFixture {};

// Each remote switch with the key it reads. The defaults themselves are the header's business; what
// must hold is that a switch falls back to one and the same value whether the service is not ready or
// its document lacks the key, and that the key it reads is the one the document sets.
TEST_F(GAWrapperRemoteTest, ASwitchMissingFromTheDocumentFallsBackAndASetOneIsRead) {
  const struct {
    const char* key;
    int (*read)();
  } switches[] = {
      {"show_ad", [] { return int(GAWrapper::ShowAd()); }},
      {"in_ruler", [] { return GAWrapper::InterstitialRuler(); }},
      {"in_startlv", [] { return GAWrapper::InterstitialStartLevel(); }},
      {"in_interval", [] { return GAWrapper::InterstitialInterval(); }},
      {"in_played", [] { return GAWrapper::InterstitialLevel(); }},
      {"banner", [] { return int(GAWrapper::IsShowUIBanner()); }},
      {"fct", [] { return int(GAWrapper::LevelItem()); }},
      {"in_order", [] { return GAWrapper::InterstitialOrderRuler(); }},
      {"parking_lv", [] { return GAWrapper::ParkingPopStartLevel(); }},
      {"d_rw_lv", [] { return GAWrapper::DoubleRewardStartLevel(); }},
  };
  for (const auto& sw : switches) {
    SCOPED_TRACE(sw.key);
    // No services file, then a document that is not ready although it has the key: the fallback.
    std::filesystem::remove(m_dir.File("services.json"));
    AnalyticsSdk::Open(m_dir.Dir());
    ASSERT_FALSE(AnalyticsSdk::RemoteValuesReady());
    const int fallback = sw.read();
    Services(std::string(R"({"analytics": {"ready": false, "values": {")") + sw.key + R"(": "97"}}})");
    EXPECT_EQ(sw.read(), fallback) << "a value of a service that is not ready was taken";
    // Ready, with every other switch set but this one: still the fallback.
    std::string others;
    for (const auto& o : switches)
      if (o.key != sw.key) others += std::string(others.empty() ? "" : ", ") + "\"" + o.key + "\": \"97\"";
    Services(R"({"analytics": {"ready": true, "values": {)" + others + "}}}");
    ASSERT_TRUE(AnalyticsSdk::RemoteValuesReady());
    EXPECT_EQ(sw.read(), fallback) << "a key missing from the document did not fall back";
    // Ready with the key: some value of it moves the switch off its fallback.
    bool moved = false;
    for (const char* v : {"0", "1", "97"}) {
      Services(std::string(R"({"analytics": {"ready": true, "values": {")") + sw.key + R"(": ")" + v + R"("}}})");
      moved = moved || sw.read() != fallback;
    }
    EXPECT_TRUE(moved) << "the switch does not read its key";
  }
  Services(R"({"analytics": {"ready": true, "values": {"show_ad": "0"}}})");
  EXPECT_EQ(GAWrapper::GetRemoteString("show_ad", "dflt"), "0");
  EXPECT_EQ(GAWrapper::GetRemoteString("banner", "dflt"), "dflt");
}

TEST_F(GAWrapperRemoteTest, ReadyValuesAreReadAtEveryAsk) {
  Services(R"({"analytics": {"ready": true, "values": {"show_ad": "2", "banner": "2", "in_interval": "abc",
              "in_startlv": " 5 ", "fct": "1"}}})");
  ASSERT_TRUE(AnalyticsSdk::RemoteValuesReady());
  EXPECT_TRUE(GAWrapper::ShowAd());          // any value but 0
  EXPECT_FALSE(GAWrapper::IsShowUIBanner());  // only exactly 1
  EXPECT_EQ(GAWrapper::InterstitialInterval(), 25);
  EXPECT_EQ(GAWrapper::InterstitialStartLevel(), 5);
  EXPECT_TRUE(GAWrapper::LevelItem());
  EXPECT_EQ(GAWrapper::InterstitialLevel(), 1);  // absent

  m_dir.Write("services.json", R"({"analytics": {"ready": true, "values": {"show_ad": "0"}}})");
  AnalyticsSdk::ReloadRemoteValues();
  EXPECT_FALSE(GAWrapper::ShowAd());
}

// At start the analytics stand-in takes the document the other services read from the same file (as
// the game starts them); a reload reads the file again.
TEST_F(GAWrapperRemoteTest, AtStartTheServicesDocumentIsTakenAndAReloadReadsTheFileAgain) {
  m_dir.Write("services.json", R"({"analytics": {"ready": true, "values": {"show_ad": "0"}}})");
  ServicesConfig::Load(m_dir.Dir());
  m_dir.Write("services.json", R"({"analytics": {"ready": true, "values": {"show_ad": "2"}}})");
  AnalyticsSdk::Open(m_dir.Dir());
  EXPECT_FALSE(GAWrapper::ShowAd());
  AnalyticsSdk::ReloadRemoteValues();
  EXPECT_TRUE(GAWrapper::ShowAd());

  // A malformed file is logged once, by the services that read it first; a reload of it unchanged says
  // nothing more, and changed and still malformed, one line.
  m_dir.Write("services.json", "{\"analytics\": [}");
  ServicesConfig::Load(m_dir.Dir());
  AnalyticsSdk::Open(m_dir.Dir());
  EXPECT_FALSE(AnalyticsSdk::RemoteValuesReady());
  EXPECT_EQ(Log::CapturedCount(LogLevel::Error), 1);
  AnalyticsSdk::ReloadRemoteValues();
  EXPECT_EQ(Log::CapturedCount(LogLevel::Error), 1);
  m_dir.Write("services.json", "{\"analytics\": {]}");
  AnalyticsSdk::ReloadRemoteValues();
  EXPECT_EQ(Log::CapturedCount(LogLevel::Error), 2);
  EXPECT_FALSE(AnalyticsSdk::RemoteValuesReady());
  ServicesConfig::Clear();
}

TEST_F(GAWrapperRemoteTest, AMalformedFileIsLoggedOnceWithItsPlaceAndTreatedAsAbsent) {
  Services("{\"analytics\": {\"ready\": true,\n  \"values\": {\"show_ad\": \"0\",}}}");
  EXPECT_FALSE(AnalyticsSdk::RemoteValuesReady());
  EXPECT_TRUE(GAWrapper::ShowAd());
  int errors = 0;
  for (auto& [level, line] : Log::Captured())
    if (level == LogLevel::Error && line.find("services.json:2:") != std::string::npos) errors++;
  EXPECT_EQ(errors, 1);
  GAWrapper::ShowAd();
  GAWrapper::LevelItem();
  EXPECT_EQ(Log::CapturedCount(LogLevel::Error), 1);
  // A reload reads the file again: unchanged, it says nothing more; changed and still malformed, it is
  // logged again.
  AnalyticsSdk::ReloadRemoteValues();
  EXPECT_EQ(Log::CapturedCount(LogLevel::Error), 1);
  m_dir.Write("services.json", "{\"analytics\": [}");
  AnalyticsSdk::ReloadRemoteValues();
  EXPECT_EQ(Log::CapturedCount(LogLevel::Error), 2);
  EXPECT_FALSE(AnalyticsSdk::RemoteValuesReady());
}

// A member of the wrong type is named with its place in one line, read as absent, and not logged again by
// a reload of the same file.
TEST_F(GAWrapperRemoteTest, AWrongTypedMemberIsNamedOnceAndReadAsAbsent) {
  struct Case {
    const char* json;
    const char* place;
    bool ready;
  };
  const Case cases[] = {
      {R"({"analytics": ["ready"]})", "services.json: analytics: not an object", false},
      {R"({"analytics": {"ready": "yes", "values": {"show_ad": "0"}}})", "services.json: analytics.ready:", false},
      {R"({"analytics": {"ready": true, "values": ["show_ad", "0"]}})", "services.json: analytics.values:", true},
      {R"({"analytics": {"ready": true, "values": {"show_ad": ["0"], "in_startlv": "7"}}})",
       "services.json: analytics.values.show_ad:", true},
      {"long key", "services.json: analytics.values.kkkk", true},
  };
  const std::string longKey = R"({"analytics": {"ready": true, "values": {")" + std::string(100000, 'k') +
                              R"(": {}, "in_startlv": "7"}}})";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    Log::ClearCaptured();
    Services(std::string(c.json) == "long key" ? longKey : c.json);
    AnalyticsSdk::ReloadRemoteValues();
    int named = 0, errors = 0;
    for (auto& [level, line] : Log::Captured()) {
      if (level != LogLevel::Error) continue;
      errors++;
      named += line.find(c.place) != std::string::npos;
      EXPECT_LT(line.size(), 300u);  // a bad value is quoted short
    }
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(named, 1);
    EXPECT_EQ(AnalyticsSdk::RemoteValuesReady(), c.ready);
    EXPECT_TRUE(GAWrapper::ShowAd());
  }
  EXPECT_EQ(GAWrapper::InterstitialStartLevel(), 7);  // the well-typed values next to a wrong one are kept
}

}  // namespace
