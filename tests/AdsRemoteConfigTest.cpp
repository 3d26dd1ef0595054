/*
 * Checks which ad order string is served for a placement and what is logged on the way. A lookup
 * prefers the fetched document for the placement's key and falls back to the built-in one; both
 * hold orders by country with a default. Lookups leave ads:config events in analytics.jsonl, which
 * the tests read back to see the source used. Services must run before StartRemote, since the
 * simulated fetch takes its values and outcome from that JSON, and rounds that fetch again first
 * reset the remote state.
 */
#include <gtest/gtest.h>

#include <string>

#include "AdsTestSupport.h"

namespace {

class AdsRemoteConfigTest : public AdsFixture {
 protected:
  void SetUp() override {
    AdsFixture::SetUp();
    OpenAnalytics();
    SceneObject::Create("GAWrapper")->AddComponent<GAWrapper>();  // design events need it started
  }
  // Ids come back in file order, so back() on the result is the newest event.
  std::vector<std::string> ConfigEvents() const {
    std::vector<std::string> out;
    for (const std::string& l : m_events.Lines("analytics.jsonl")) {
      auto j = nlohmann::json::parse(l);
      // The kind is tested first because reading id as a string throws where it is missing.
      // Calling rfind at position 0 makes it a prefix test.
      if (j["kind"] == "design" && j["id"].get<std::string>().rfind("ads:config:", 0) == 0) out.push_back(j["id"]);
    }
    return out;
  }
  // Starts the remote service and lets the dependency check and the fetch answer.
  void StartRemote() {
    AdsRemoteConfig::Init();
    // Three frames are enough because the callers set checkSeconds to 0, and fetchSeconds to 0
    // where a fetch is expected.
    Frames(3);
  }
};

TEST_F(AdsRemoteConfigTest, BuiltInDocumentsByCountry) {
  struct Case {
    const char* services;
    const char* inter;
    const char* banner;
  } cases[] = {
      {R"({"device": {"platform": "android", "country": "TR"}})", "a2,a1,f2,f1,u,f3,a3", "a2,a1,f2,f1,u"},
      {R"({"device": {"platform": "android", "country": "us"}})", "a2,a1,f1,f2,u", "a2,a1,f2,f1,u"},
      {R"({"device": {"platform": "android", "country": "zz"}})", "a2,a1,f1,f2,u", "a2,a1,f1,f2,u"},
      {R"({"device": {"platform": "ios", "country": "tr"}})", "a2,a1,f1,f2,u", "a2,a1,f1,f2,u"},  // iOS: no code
  };
  // The country is looked up on each call, so a new Services text is enough between cases. TR
  // matches the lower-case entry, while zz has none and gets the default.
  for (const Case& c : cases) {
    Services(c.services);
    EXPECT_EQ(AdsRemoteConfig::GetInterstitialOrder(), c.inter) << c.services;
    EXPECT_EQ(AdsRemoteConfig::GetBannerOrder(), c.banner) << c.services;
  }
  EXPECT_EQ(ConfigEvents().back(), "ads:config:local:Banner");
  Services(R"({"device": {"platform": "ios"}})");
  EXPECT_EQ(AdsRemoteConfig::GetISOCode(), "unknown");
}

TEST_F(AdsRemoteConfigTest, RemoteDocumentsAndWhatIsReported) {
  Services(R"({"device": {"platform": "android", "country": "fr"},
               "remoteConfig": {"checkSeconds": 0, "fetchSeconds": 0, "values": {
                 "ad_put": "{\"default\": \"a1\"}",
                 "ad_mcoin": "{\"de\": \"f1\"}",
                 "ad_hous": "not json"}}})");
  StartRemote();
  ASSERT_TRUE(AdsRemoteConfig::RemoteReady());
  EXPECT_TRUE(Log::CapturedContains(LogLevel::Info, "Remote data loaded and ready (last fetch time "));
  // Events are counted from here. PutFire adds the one at index before, then CoinReward adds two,
  // remote and local, because its fetched document has an entry for de but neither fr nor default.
  auto before = ConfigEvents().size();
  EXPECT_EQ(AdsRemoteConfig::GetRewardedVideoOrder(AdPlacement::PutFire), "a1");
  EXPECT_EQ(ConfigEvents().back(), "ads:config:remote:PutFire");
  EXPECT_EQ(AdsRemoteConfig::GetRewardedVideoOrder(AdPlacement::CoinReward), "a1,a2,a3,f1,f2,u");
  auto events = ConfigEvents();
  ASSERT_EQ(events.size(), before + 3);
  EXPECT_EQ(events[before + 1], "ads:config:remote:CoinReward");
  EXPECT_EQ(events[before + 2], "ads:config:local:CoinReward");
  EXPECT_EQ(AdsRemoteConfig::GetRewardedVideoOrder(AdPlacement::HouseReward), "a1,a2,a3,f1,f2,u");
  EXPECT_EQ(ConfigEvents().back(), "ads:config:local:HouseReward");
  // Keys that were not fetched answer their registered default, the built-in document.
  EXPECT_EQ(AdsRemoteConfig::GetRewardedVideoOrder(AdPlacement::HintReward), "a2,a1,f2,f1,a3,f3,u");
  EXPECT_EQ(ConfigEvents().back(), "ads:config:local:HintReward");
  const auto& remoteEvents = RemoteConfigService::LoggedEvents();
  ASSERT_FALSE(remoteEvents.empty());
  EXPECT_EQ(remoteEvents.front(), "[vq]init ads");
}

TEST_F(AdsRemoteConfigTest, AFailedDependencyCheckLeavesTheBuiltInDocuments) {
  Services(R"({"device": {"platform": "android", "country": "cn"},
               "remoteConfig": {"dependency": "unavailable", "checkSeconds": 0,
                                "values": {"ad_hous": "{\"default\": \"u\"}"}}})");
  StartRemote();
  EXPECT_FALSE(AdsRemoteConfig::RemoteReady());
  // The configured remote value for this key is u alone, so the longer order shows that the
  // built-in document for cn was used.
  EXPECT_EQ(AdsRemoteConfig::GetRewardedVideoOrder(AdPlacement::HouseReward), "u,f2,a1,a2,f1");
  EXPECT_TRUE(RemoteConfigService::LoggedEvents().empty());
  EXPECT_EQ(ConfigEvents().back(), "ads:config:local:HouseReward");
}

TEST_F(AdsRemoteConfigTest, EveryFetchOutcomeIsLogged) {
  struct Case {
    const char* fetch;
    const char* first;
    const char* second;
  } cases[] = {
      {"pending", "Fetch completed successfully!", "Latest Fetch call still pending."},
      {"throttled", "Fetch encountered an error.", "Fetch throttled until "},
      {"failed", "Fetch encountered an error.", "Fetch failed for unknown reason"},
      {"faulted", "Fetch encountered an error.", "Fetch failed for unknown reason"},
      {"canceled", "Fetch canceled.", nullptr},
  };
  for (const Case& c : cases) {
    // Several cases expect the same text, such as "Fetch encountered an error.", so a line kept
    // from an earlier round could satisfy a later one.
    Log::ClearCaptured();
    AdsRemoteConfig::ResetForTests();
    Services(std::string(R"({"remoteConfig": {"checkSeconds": 0, "fetchSeconds": 0, "fetch": ")") + c.fetch +
             R"(", "values": {"ad_inter": "{\"default\": \"a1\"}"}}})");
    StartRemote();
    EXPECT_TRUE(Log::CapturedContains(LogLevel::Info, c.first)) << c.fetch;
    // A canceled fetch has no second line to look for, and its null must not reach
    // CapturedContains.
    if (c.second) {
      EXPECT_TRUE(Log::CapturedContains(LogLevel::Info, c.second)) << c.fetch;
    }
    // The fetched values were not activated: the built-in default stays.
    EXPECT_EQ(AdsRemoteConfig::GetInterstitialOrder(), "a2,a1,f1,f2,u") << c.fetch;
  }
}

TEST_F(AdsRemoteConfigTest, KeysOfPlacements) {
  EXPECT_EQ(AdsRemoteConfig::GetRemoteConfigKey(AdPlacement::SkipReward), "ad_skip");
  EXPECT_EQ(AdsRemoteConfig::GetRemoteConfigKey(AdPlacement::Banner), "ad_banner");
  // A value outside the enum still gets a key instead of an empty string.
  EXPECT_EQ(AdsRemoteConfig::GetRemoteConfigKey(AdPlacement(42)), "ad_config");
}

TEST_F(AdsRemoteConfigTest, ABrokenServicesFileIsNamedAndTheDefaultsServe) {
  // The second member is a part of the expected error line, mostly the path to the bad member. The
  // ad_inter case fails because an order document must be JSON text inside a string, not a nested
  // object.
  struct Case {
    const char* text;
    const char* names;
  } cases[] = {
      {"{not json", "services.json:1:"},
      {R"({"device": {"platform": 7}})", "services.json: device.platform: not a string"},
      {R"({"device": {"platform": "windows phone"}})", "device.platform: \"windows phone\" is not one of"},
      {R"({"device": {"country": "t r\n"}})", "device.country: not a short code"},
      {R"({"remoteConfig": {"fetchSeconds": -3}})", "remoteConfig.fetchSeconds: out of range"},
      {R"({"remoteConfig": {"values": {"ad_inter": {"default": "a1"}}}})", "remoteConfig.values.ad_inter: not a string"},
      {R"({"networks": {"admob": {"bannerHeightPx": 1e9}}})", "networks.admob.bannerHeightPx: out of range"},
      {R"({"networks": {"admob": {"rewarded": {"fill": "yes"}}}})", "networks.admob.rewarded.fill: not true or false"},
      {R"({"networks": []})", "services.json: networks: not an object"},
      {R"([1, 2])", "services.json: the document is not an object"},
  };
  for (const Case& c : cases) {
    Log::ClearCaptured();
    Services(c.text);
    EXPECT_TRUE(Log::CapturedContains(LogLevel::Error, c.names)) << c.text;
    // This bites where platform is the broken member: the device must not count as Android then.
    // For other texts the second half is false and the check passes.
    EXPECT_FALSE(DeviceInfo::IsAndroid() && std::string(c.text).find("platform") != std::string::npos) << c.text;
    // The defaults must hold even in the cases that try to change these very members, with 1e9 for
    // the height and "yes" for fill.
    EXPECT_EQ(AdNetworks::Get(AdNetworks::kGoogle).bannerHeightPx, 150) << c.text;
    EXPECT_TRUE(AdNetworks::Get(AdNetworks::kGoogle).rewarded.fill) << c.text;
    EXPECT_EQ(RemoteConfigService::FetchName(), "success") << c.text;
  }
}

// An unreadable remote document is named by its key with the place of the fault, once while it stays the
// same (the banner asks again every half second), and the fallback order serves.
TEST_F(AdsRemoteConfigTest, AnUnreadableRemoteDocumentIsNamedOnce) {
  struct Case {
    // The text is pasted inside a JSON string, so its quotes carry a backslash that the services
    // parser removes; the third case reaches the order parser as an object whose default is the
    // number 7.
    std::string value;
    // A part of the expected error line. "{not json" stops at column 3 because n could begin null
    // but o does not continue it. In the fr case the valid remote default a1 does not stand in for
    // the bad country entry; the built-in order does.
    const char* named;
  } cases[] = {
      {"{not json", "ad order document \"ad_hous\" (HouseReward): parse error at line 1, column 3"},
      {"[1]", "ad order document \"ad_hous\" (HouseReward): the document is not a JSON object"},
      {"{\\\"default\\\": 7}", "ad order document \"ad_hous\" (HouseReward): member \"default\" is not a text"},
      {"{\\\"fr\\\": [], \\\"default\\\": \\\"a1\\\"}", "member \"fr\" is not a text"},
      // A long unterminated member name, which the parser's message quotes.
      {"{\\\"" + std::string(5000, 'x'), "ad order document \"ad_hous\" (HouseReward): parse error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    AdsRemoteConfig::ResetForTests();
    Log::ClearCaptured();
    Services(std::string(R"({"device": {"platform": "android", "country": "fr"},
               "remoteConfig": {"checkSeconds": 0, "fetchSeconds": 0, "values": {"ad_hous": ")") + c.value + "\"}}}");
    StartRemote();
    // Repeated lookups of one bad document must add up to the single error counted below, while
    // each still returns the built-in order.
    for (int i = 0; i < 3; i++)
      EXPECT_EQ(AdsRemoteConfig::GetRewardedVideoOrder(AdPlacement::HouseReward), "a1,a2,a3,f1,f2,u");
    EXPECT_EQ(ConfigEvents().back(), "ads:config:local:HouseReward");
    int errors = 0;
    for (auto& [level, line] : Log::Captured()) {
      if (level != LogLevel::Error) continue;
      errors++;
      EXPECT_NE(line.find(c.named), std::string::npos) << line;
      // The 5000-character name would make the line far longer than this if the parser's message
      // were logged whole.
      EXPECT_LT(line.size(), 300u);
    }
    EXPECT_EQ(errors, 1);
  }
  // Mended and then broken the same way again, it is named again.
  AdsRemoteConfig::ResetForTests();
  Log::ClearCaptured();
  // The first call logs an error and the second is silent; the good document clears the memory, so
  // the fourth logs again and the fifth is silent, two in all. The text is passed in directly, so
  // no fetch is needed.
  for (const char* doc : {"{not json", "{not json", R"({"default": "a1"})", "{not json", "{not json"})
    AdsRemoteConfig::GetConfigStr(doc, AdPlacement::HouseReward);
  EXPECT_EQ(Log::CapturedCount(LogLevel::Error), 2);
}

}  // namespace
