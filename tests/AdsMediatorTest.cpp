/*
 * Drives the ad mediator frame by frame and checks the unit lists it builds, how a show request
 * moves through them, and when interstitials are allowed. A test feeds in services JSON before
 * creating the mediator, because the lists are built as it comes alive. A request becomes a task
 * that tries its list one unit at a time and answers its callback in a later frame, so tests pump
 * Frames before reading answers.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "AdsTestSupport.h"

namespace {

class AdsMediatorTest : public AdsFixture {
 protected:
  void TearDown() override {
    // Clock is static and would otherwise keep pointing at FakeNow in the tests that follow.
    Ads::Clock = nullptr;
    AdsFixture::TearDown();
  }
  // Analytics remote values through services.json, as the game reads them.
  void RemoteValues(const std::string& values) {
    // The argument is spliced in raw, so it must be a whole JSON object; the two closing braces
    // end analytics and the document.
    m_dir.Write("services.json", R"({"analytics": {"ready": true, "values": )" + values + "}}");
    AnalyticsSdk::Open(m_dir.Dir());
  }
  // Static because FakeNow has no fixture object to read from; the value outlives a test, so set
  // it before use.
  static inline int64_t s_now = 0;
  static int64_t FakeNow() { return s_now; }
  ScratchDir m_dir;
};

TEST_F(AdsMediatorTest, TheShippedListsLeaveOnlyGoogleAndATurkishDeviceGetsItsThreeAttempts) {
  Services(R"({"device": {"platform": "android", "country": "tr", "language": "tr"}})");
  Ads* ads = MakeScripted();
  ASSERT_EQ(ads->Adapters().size(), 1u);
  EXPECT_EQ(ads->Adapters()[0]->Advertiser(), Advertiser::AdMob);
  // The Turkish order a2,a1,f2,f1,u,f3,a3 loses its f and u tokens, as those networks have no
  // adapter here, and a2,a1,a3 become the zero-based units 1, 0 and 2.
  EXPECT_EQ(Ads::Join(ads->InterstitialAds()), "AdMob_1,AdMob_0,AdMob_2");
  EXPECT_EQ(Ads::Join(ads->BannerAds()), "AdMob_1,AdMob_0");
  ASSERT_EQ(ads->RewardedVideoAds().size(), 6u);
  EXPECT_EQ(ads->RewardedVideoAds()[0].first, AdPlacement::PutFire);
  EXPECT_EQ(Ads::Join(*ads->RewardedVideoAds()[0].second), "AdMob_1,AdMob_0,AdMob_2");
}

TEST_F(AdsMediatorTest, OrderStringsAreReadTokenByToken) {
  Ads* ads = MakeScripted([](Ads& a) { a.adDisabled.clear(); });
  struct Case {
    const char* cfg;
    const char* list;
  } cases[] = {
      {"u,u1,a2", "EngineAd_0,EngineAd_0,AdMob_1"},
      {" a1,A3,x1,,f", "AdMob_2,FBAd_0"},      // a leading blank, an unknown letter and an empty token drop
      {"a0,a-4,aZ,f1x", "AdMob_0,AdMob_0,AdMob_0,FBAd_0"},  // below 1 or not a number: the first unit
      {"a99", "AdMob_98"},
  };
  // A letter alone means unit 0 and a number n means unit n-1 with no upper bound, so u gives
  // EngineAd_0 and a99 gives AdMob_98. Letters match in either case: A3 gives AdMob_2.
  for (const Case& c : cases) EXPECT_EQ(Ads::Join(ads->ParseCfg(c.cfg)), c.list) << c.cfg;
}

TEST_F(AdsMediatorTest, AnEmptyListAnswersFailureTwoFramesLater) {
  AdsAdapters::SetMaker([](Advertiser) { return nullptr; });
  Ads* ads = SceneObject::Create("Ads")->AddComponent<Ads>();
  const int64_t shown = Time::FrameCount();
  ads->ShowInterstitial(Record());
  EXPECT_EQ(ads->Tasks().size(), 1u);
  Frames(3);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_FALSE(answers[0].succ);
  EXPECT_FALSE(answers[0].rewarded);
  EXPECT_EQ(answers[0].ad, Advertiser::AdMob);
  EXPECT_EQ(answers[0].frame, shown + 2);
  EXPECT_TRUE(ads->Tasks().empty());
}

TEST_F(AdsMediatorTest, AFailingAttemptFallsBackToTheNextOneAndTheTaskAnswersOnce) {
  Services(R"({"device": {"platform": "android", "country": "tr"}})");
  Ads* ads = MakeScripted();
  ScriptedAdapter* google = Scripted(Advertiser::AdMob);
  google->fillIdx = 0;  // "a2" has no unit, "a1" shows
  ads->ShowInterstitial(Record());
  Frames(4);
  // Unit 1 fails over through ReqNextAd, unit 0 fills and unit 2 is not asked; the callback then
  // waits until the shown ad reports its end.
  EXPECT_EQ(google->shows, (std::vector<int>{1, 0}));
  EXPECT_TRUE(answers.empty());
  google->last->OnAdCompletedSuccess(Advertiser::AdMob);
  google->last->OnAdCompletedSuccess(Advertiser::AdMob);  // a duplicate close
  Frames(2);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_TRUE(answers[0].succ);
  EXPECT_FALSE(answers[0].rewarded);
}

TEST_F(AdsMediatorTest, ARewardedVideoAnswersOnceWithTheFirstReport) {
  struct Case {
    bool rewardFirst;
    bool rewarded;
  } cases[] = {{true, true}, {false, false}};
  for (const Case& c : cases) {
    answers.clear();
    // These are raw pointers to adapters owned by the previous round's mediator. Scripted returns
    // the first match, so a leftover would be picked in the second round.
    scripted.clear();
    Engine::Get().Reset();
    Ads* ads = MakeScripted();
    ScriptedAdapter* google = Scripted(Advertiser::AdMob);
    google->fillIdx = 1;
    ads->ShowRewardedVideo(Record(), AdPlacement::PutFire);
    Frames(2);
    ASSERT_TRUE(google->last);
    if (c.rewardFirst) google->last->OnAdCompletedSuccess(true, Advertiser::AdMob);
    google->last->OnAdCompletedSuccess(false, Advertiser::AdMob);  // the close
    if (!c.rewardFirst) google->last->OnAdCompletedSuccess(true, Advertiser::AdMob);  // too late
    Frames(3);
    ASSERT_EQ(answers.size(), 1u) << c.rewardFirst;
    EXPECT_TRUE(answers[0].succ);
    EXPECT_EQ(answers[0].rewarded, c.rewarded) << c.rewardFirst;
  }
}

TEST_F(AdsMediatorTest, ACallbackThatThrowsStillLeavesTheTaskList) {
  AdsAdapters::SetMaker([](Advertiser) { return nullptr; });
  Ads* ads = SceneObject::Create("Ads")->AddComponent<Ads>();
  // With no adapters the request fails and calls this callback inside Frames; the exception must
  // neither escape the frame loop nor keep the task listed.
  ads->ShowRewardedVideo([](bool, bool, Advertiser) { throw std::runtime_error("boom"); }, AdPlacement::CoinReward);
  Frames(3);
  EXPECT_TRUE(ads->Tasks().empty());
}

TEST_F(AdsMediatorTest, APlacementWithoutAListIsNeverReadyAndWalksTheFirstList) {
  // A request for it walks the PutFire list while asking the networks for skip units.
  Ads* ads = MakeScripted([](Ads& a) { a.rewardedVideoPlacements = {AdPlacement::PutFire, AdPlacement::CoinReward}; });
  ScriptedAdapter* google = Scripted(Advertiser::AdMob);
  // Ready on the adapter's side, so the false below comes from the missing list.
  google->ready = true;
  EXPECT_FALSE(ads->IsRewardedVideoReady(AdPlacement::SkipReward));
  ads->ShowRewardedVideo(Record(), AdPlacement::SkipReward);
  Frames(12);
  // On an empty vector the loop below would pass without checking anything.
  ASSERT_FALSE(google->asked.empty());
  for (AdPlacement p : google->asked) EXPECT_EQ(p, AdPlacement::SkipReward);
  EXPECT_EQ(google->shows.size(), ads->RewardedVideoAds()[0].second->size());
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_FALSE(answers[0].succ);
}

TEST_F(AdsMediatorTest, InterstitialPacingByTime) {
  Ads::Clock = &FakeNow;
  s_now = 1'000'000;
  // The clock is set before creation because the first interval counts from here: 1,025,000 is
  // still refused, one millisecond more is allowed.
  Ads* ads = MakeScripted();
  struct Case {
    int64_t afterMs;
    int level;
    bool can;
  } cases[] = {
      {25'000, 3, false},  // exactly the interval is not more than it
      {25'001, 3, true},  {25'001, 2, false},  // below the start level
      {60'000, 1, false},
  };
  for (const Case& c : cases) {
    s_now = 1'000'000 + c.afterMs;
    EXPECT_EQ(ads->CanPlayInterstitial(c.level), c.can) << c.afterMs << " " << c.level;
  }
  ads->PlayedInterstitialAds(4);
  // The last case left the clock at 1,060,000, so the interval restarted by the played ad is still
  // closed at 1,085,000 and open at 1,085,001.
  s_now += 25'000;
  EXPECT_FALSE(ads->CanPlayInterstitial(5));
  s_now += 1;
  EXPECT_TRUE(ads->CanPlayInterstitial(5));
  ads->LastRewardVideoLevel = 5;  // a rewarded video paid out on this level
  EXPECT_FALSE(ads->CanPlayInterstitial(5));
  EXPECT_TRUE(ads->CanPlayInterstitial(6));
}

TEST_F(AdsMediatorTest, InterstitialPacingByLevelsAndTheMasterSwitch) {
  // in_ruler 1 paces by levels instead of time, and in_played 2 is the gap: after an ad on level
  // 4, level 5 is refused and 6 - 4 = 2 passes.
  RemoteValues(R"({"in_ruler": "1", "in_played": "2"})");
  Ads* ads = MakeScripted();
  EXPECT_TRUE(ads->CanPlayInterstitial(3));  // the first one only needs the start level
  ads->PlayedInterstitialAds(4);
  EXPECT_FALSE(ads->CanPlayInterstitial(5));
  EXPECT_TRUE(ads->CanPlayInterstitial(6));

  // Reopened while the mediator lives: show_ad 0 takes effect on the next query, even far past the
  // level gap.
  RemoteValues(R"({"in_ruler": "1", "show_ad": "0"})");
  EXPECT_FALSE(ads->CanPlayInterstitial(40));
}

TEST_F(AdsMediatorTest, ABannerOrderDropsFacebookEvenWhenItsAdapterExists) {
  Services(R"({"remoteConfig": {"checkSeconds": 0, "fetchSeconds": 0,
                "values": {"ad_banner": "{\"default\": \"a1,f1\"}"}}})");
  Ads* ads = MakeScripted([](Ads& a) { a.adDisabled.clear(); });
  EXPECT_EQ(ads->Adapters().size(), 3u);
  Frames(3);
  ASSERT_TRUE(AdsRemoteConfig::RemoteReady());
  // ShowBanner rebuilds the list from the fetched order, so it has to follow the RemoteReady
  // check.
  ads->ShowBanner(Record());
  EXPECT_EQ(Ads::Join(ads->BannerAds()), "AdMob_0");
  EXPECT_TRUE(Ads::CanShowBanner);
  ads->HideBanner();
  EXPECT_FALSE(Ads::CanShowBanner);
}

TEST_F(AdsMediatorTest, ABlankOrderKeepsThePreviousList) {
  // The half-second fetch lets the mediator start on the built-in order, so there is a list to
  // keep when the blank document arrives.
  Services(R"({"remoteConfig": {"checkSeconds": 0, "fetchSeconds": 0.5,
                "values": {"ad_inter": "{\"default\": \"  \"}"}}})");
  Ads* ads = MakeScripted();
  const std::string before = Ads::Join(ads->InterstitialAds());
  EXPECT_EQ(before, "AdMob_1,AdMob_0");
  Seconds(1);
  ads->ShowInterstitial(Record());
  EXPECT_EQ(Ads::Join(ads->InterstitialAds()), before);
}

TEST_F(AdsMediatorTest, ASecondMediatorRemovesItself) {
  Ads* first = MakeScripted();
  // A Ref reads as false once its object is destroyed, which is how the removal is seen below.
  Ref<SceneObject> second = SceneObject::Create("Ads2");
  second->AddComponent<Ads>();
  Frames(1);
  EXPECT_FALSE(second);
  EXPECT_EQ(Ads::Instance(), first);
}

}  // namespace
