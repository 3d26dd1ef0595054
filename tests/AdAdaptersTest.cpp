/*
 * Runs the ad adapters against simulated networks with short loading times and checks the answers,
 * the analytics events and what is on screen. Some tests ask through Ads, which tries the networks
 * in order; others fetch one adapter and hand it an AdTask, to reach a given network and unit.
 * Answers and events arrive some frames after an ad closes, so the tests run a few frames before
 * they look. The last test checks the banner strip's layout alone.
 */
#include <gtest/gtest.h>

#include "AdsTestSupport.h"
#include "ads/AdMob.h"
#include "ads/BannerAd.h"
#include "ads/EngineAd.h"
#include "ads/FBAd.h"
#include "ads/UIBanner.h"
#include "platform/ui/RectTransform.h"

namespace {

// The platform has to be given: with empty services the device is a desktop, where Google has no
// units.
constexpr const char* kAndroid = R"({"device": {"platform": "android", "country": "de"}})";

class AdAdaptersTest : public AdsFixture {
 protected:
  // Analytics is opened before a test makes its Ads, as most tests judge the result by the events
  // sent.
  void SetUp() override {
    AdsFixture::SetUp();
    OpenAnalytics();
  }
  // An Android device where everything fills at once and rewarded videos last a second.
  Ads* Start(const std::string& services = kAndroid, bool all = false) {
    // The order matters: the device and the network timings are set before MakeReal, because the
    // preloads begin with the Ads it makes.
    Services(services);
    for (const char* n : {AdNetworks::kGoogle, AdNetworks::kFacebook, AdNetworks::kVendor}) {
      AdNetworks::Edit(n).rewardedSeconds = 1;
      AdNetworks::Edit(n).closeAfterSeconds = 0.5;
      AdNetworks::Edit(n).interstitial.loadSeconds = 0.1;
      AdNetworks::Edit(n).rewarded.loadSeconds = 0.1;
      AdNetworks::Edit(n).banner.loadSeconds = 0.1;
    }
    Ads* ads = MakeReal(all);
    Seconds(9);  // every preload done
    return ads;
  }
};

TEST_F(AdAdaptersTest, GoogleRewardedVideoPaysOnlyWhenWatchedToTheEnd) {
  Ads* ads = Start();
  ASSERT_TRUE(ads->IsRewardedVideoReady(AdPlacement::PutFire));
  // The video lasts 1 s, so closing after 0.3 s is too early for the reward and closing after 1.5
  // s is late enough.
  struct Case {
    float closeAfter;
    bool rewarded;
  } cases[] = {{0.3f, false}, {1.5f, true}};
  for (const Case& c : cases) {
    answers.clear();
    ads->ShowRewardedVideo(Record(), AdPlacement::PutFire);
    Frames(3);
    ASSERT_TRUE(AdScreen::FullScreenShowing());
    EXPECT_TRUE(Application::IsPaused());
    // The game's time stands still under the ad, while the ad's own count-down goes on.
    EXPECT_EQ(Time::TimeScale(), 0);
    Seconds(c.closeAfter);
    AdScreen::Close();
    Frames(4);
    ASSERT_EQ(answers.size(), 1u) << c.closeAfter;
    // Both cases count as a success, since a video was shown; only the reward depends on how long
    // it ran.
    EXPECT_TRUE(answers[0].succ);
    EXPECT_EQ(answers[0].rewarded, c.rewarded) << c.closeAfter;
    EXPECT_EQ(answers[0].ad, Advertiser::AdMob);
    EXPECT_FALSE(Application::IsPaused());
    EXPECT_EQ(Time::TimeScale(), 1);
    Seconds(0.5f);  // reloaded for next time
    EXPECT_TRUE(ads->IsRewardedVideoReady(AdPlacement::PutFire));
  }
  EXPECT_TRUE(HasAdEvent("reward_received", "admob", "fake-admob/rewarded-put"));
  // It is enough that one show event of a rewarded video carries a duration; the other events need
  // not have one.
  bool durationSent = false;
  for (const auto& e : AdEvents())
    if (e["action"] == "show" && e["adType"] == "rewarded_video" && e.contains("duration")) durationSent = true;
  EXPECT_TRUE(durationSent);
}

// A video does not play on out of sight: with the window out of focus its count-down waits.
TEST_F(AdAdaptersTest, AVideoWaitsWhileTheWindowIsOutOfFocus) {
  Ads* ads = Start();
  ads->ShowRewardedVideo(Record(), AdPlacement::PutFire);
  Frames(3);
  ASSERT_TRUE(AdScreen::FullScreenShowing());
  Seconds(0.3f);
  const double left = AdScreen::SecondsLeft();
  // The window's pause is kept apart from the ad's own: clearing the first must leave the game
  // paused by the second.
  Application::SetPaused(true, Application::kWindow);
  Seconds(3);  // longer than the video
  EXPECT_EQ(AdScreen::SecondsLeft(), left);
  Application::SetPaused(false, Application::kWindow);
  EXPECT_TRUE(Application::IsPaused());  // the ad still covers the game
  Seconds(0.2f);
  EXPECT_LT(AdScreen::SecondsLeft(), left);
  // The count-down ran for about 0.5 s of the 1 s, as the 3 s out of focus do not count, so no
  // reward is due.
  AdScreen::Close();  // before its end
  Frames(4);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_FALSE(answers[0].rewarded);
}

TEST_F(AdAdaptersTest, GooglePreloadsTheHintSkipAndReviveVideosTheLastTwoWithTheHintUnit) {
  Ads* ads = Start();
  // Six gaps of at most 2.5 s make 15 s; with the 9 s in Start the test has waited 17 s, enough
  // for the last placement.
  Seconds(8);  // six placements, up to 2.5 s apart
  EXPECT_TRUE(ads->IsRewardedVideoReady(AdPlacement::HintReward));
  EXPECT_TRUE(ads->IsRewardedVideoReady(AdPlacement::Revive));
  ASSERT_TRUE(ads->IsRewardedVideoReady(AdPlacement::SkipReward));
  // The preloads may have logged the same unit, so the log is emptied to leave only what the show
  // writes.
  Log::ClearCaptured();
  ads->ShowRewardedVideo(Record(), AdPlacement::SkipReward);
  Frames(3);
  ASSERT_TRUE(AdScreen::FullScreenShowing());
  EXPECT_TRUE(Log::CapturedContains(LogLevel::Info, "unit fake-admob/rewarded-hint"));
  Seconds(1.5f);
  AdScreen::Close();
  Frames(4);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_TRUE(answers[0].rewarded);
  // Its events name the unit it showed, as the hint's do.
  EXPECT_TRUE(HasAdEvent("reward_received", "admob", "fake-admob/rewarded-hint"));
  EXPECT_TRUE(HasAdEvent("show", "admob", "fake-admob/rewarded-hint"));
  // An empty unit would mean that the event was looked up by the skip placement instead of the
  // unit shown.
  EXPECT_FALSE(HasAdEvent("reward_received", "admob", ""));
}

TEST_F(AdAdaptersTest, GoogleInterstitialOrderA2A1FailsOverToTheOneUnit) {
  Ads* ads = Start();
  ads->ShowInterstitial(Record());
  Frames(4);
  ASSERT_TRUE(AdScreen::FullScreenShowing());
  EXPECT_EQ(AdScreen::Describe()["unit"], "fake-admob/interstitial-1");
  // "a2" names the second unit, which does not exist.
  EXPECT_TRUE(HasAdEvent("failed_show", "admob", ""));
  // The game is covered: the network's events wait for the close.
  EXPECT_TRUE(SdkDispatcher::Held());
  // Time alone does not release the held events: after a second the show event is still absent,
  // and only the close lets it through.
  Seconds(1);
  EXPECT_FALSE(HasAdEvent("show", "admob", "fake-admob/interstitial-1"));
  AdScreen::Close();
  Frames(4);
  EXPECT_TRUE(HasAdEvent("show", "admob", "fake-admob/interstitial-1"));
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_TRUE(answers[0].succ);
}

TEST_F(AdAdaptersTest, AGoogleInterstitialThatIsNotLoadedFailsNamingItsOwnUnit) {
  Ads* ads = Start();
  // The adapter is called directly so that its own return value can be checked, without Ads moving
  // on to another unit.
  auto* admob = dynamic_cast<AdMob*>(ads->FindAdapter(Advertiser::AdMob));
  ASSERT_TRUE(admob);
  auto shown = std::make_shared<AdTask>(ads, AdType::Interstitial, nullptr, Record());
  ASSERT_TRUE(admob->ShowInterstitial(shown, 0));
  auto again = std::make_shared<AdTask>(ads, AdType::Interstitial, nullptr, Record());
  EXPECT_FALSE(admob->ShowInterstitial(again, 0));  // the one unit is on show, not loaded
  EXPECT_TRUE(HasAdEvent("failed_show", "admob", "fake-admob/interstitial-1"));
  // The failure must carry the interstitial's unit and not one from the banner list.
  EXPECT_FALSE(HasAdEvent("failed_show", "admob", "fake-admob/banner-1"));
  AdScreen::Close();
  Frames(4);
}

TEST_F(AdAdaptersTest, OnTheDesktopGoogleHasNoUnitsAndEveryAttemptFails) {
  Ads* ads = Start("{}");
  ads->ShowRewardedVideo(Record(), AdPlacement::HouseReward);
  // Enough frames for all attempts to fail one after another; the caller still gets a single
  // answer.
  Frames(12);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_FALSE(answers[0].succ);
  EXPECT_FALSE(AdScreen::FullScreenShowing());
}

TEST_F(AdAdaptersTest, GoogleBannerSizeAndASecondRequestWhileLoading) {
  struct Case {
    double scale;
    float height;
  } cases[] = {{2.75, 150 - 15 * 2.75f}, {0, 135}};
  for (const Case& c : cases) {
    answers.clear();
    // Each case makes a new Ads, so the ad screen and the scene of the case before are cleared
    // first.
    AdScreen::Reset();
    Engine::Get().Reset();
    Ads* ads = Start();
    AdNetworks::Edit(AdNetworks::kGoogle).deviceScale = c.scale;
    // Long enough that the second request, three frames on, meets the first still loading.
    AdNetworks::Edit(AdNetworks::kGoogle).banner.loadSeconds = 1;
    ads->ShowBanner(Record());
    Frames(3);
    // This callback would add an answer unlike the first, so the single answer below shows that it
    // never ran.
    AdCallback second = [this](bool, bool, Advertiser) { answers.push_back({false, true, Advertiser::FBAd, 0}); };
    ads->ShowBanner(second);  // still loading: answered true by the adapter, never called back
    Seconds(2);
    ASSERT_EQ(answers.size(), 1u) << c.scale;
    EXPECT_TRUE(answers[0].succ);
    EXPECT_FLOAT_EQ(Ads::BannerHeight, c.height);
    EXPECT_FALSE(AdScreen::DescribeBanner().is_null());
    ads->HideBanner();
    Frames(2);
    EXPECT_TRUE(AdScreen::DescribeBanner().is_null());
  }
}

TEST_F(AdAdaptersTest, FacebookRewardedAnswersOnceAndItsBannersAreSized) {
  Ads* ads = Start(kAndroid, true);
  auto* fb = dynamic_cast<FBAd*>(ads->FindAdapter(Advertiser::FBAd));
  ASSERT_TRUE(fb);
  // Unit indexes count from 0 and unit names from 1: index 2 is the third banner.
  EXPECT_EQ(fb->GetPlacementId(AdPlacement::Banner, 2), "fake-fb/banner-3");
  auto task = std::make_shared<AdTask>(ads, AdType::RewardedVideo, nullptr, Record());
  task->Placement = AdPlacement::CoinReward;
  // Index 1 picks the second coin unit, the one the reward event below must name.
  ASSERT_TRUE(fb->ShowRewardedVideo(task, 1));
  Seconds(1.5f);  // complete and succeeded both report the reward
  AdScreen::Close();
  Frames(4);
  // The reward is reported twice, yet the task may answer only once, or the caller would pay it
  // out twice.
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_TRUE(answers[0].rewarded);
  EXPECT_EQ(answers[0].ad, Advertiser::FBAd);
  EXPECT_TRUE(HasAdEvent("reward_received", "fb ad", "fake-fb/rewarded-mcoin-2"));

  // "f4" asks for a fourth banner; the third is used.
  answers.clear();
  auto banner = std::make_shared<AdTask>(ads, AdType::Banner, nullptr, Record());
  Ads::CanShowBanner = true;
  // Index 3 is past the end of three banners; the adapter falls back to the last one instead of
  // failing.
  fb->ShowBanner(banner, 3);
  Seconds(0.5f);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(AdScreen::DescribeBanner()["unit"], "fake-fb/banner-3");
}

TEST_F(AdAdaptersTest, FacebookSkipRewardFailsOverAtOnceAndLoadsNothing) {
  Ads* ads = Start(kAndroid, true);
  auto* fb = dynamic_cast<FBAd*>(ads->FindAdapter(Advertiser::FBAd));
  ASSERT_TRUE(fb);
  auto task = std::make_shared<AdTask>(ads, AdType::RewardedVideo, nullptr, Record());
  task->Placement = AdPlacement::SkipReward;
  // False tells the caller at once that nothing will show, so it need not wait for a load.
  EXPECT_FALSE(fb->ShowRewardedVideo(task, 0));
  EXPECT_TRUE(HasAdEvent("failed_show", "fb ad", ""));
  Frames(4);
  ASSERT_EQ(answers.size(), 1u);  // the empty list behind the task reports failure
  EXPECT_FALSE(answers[0].succ);
}

TEST_F(AdAdaptersTest, VendorNetworkSkipFinishAndUnknownPlacements) {
  Ads* ads = Start(kAndroid, true);
  auto* vendor = dynamic_cast<EngineAd*>(ads->FindAdapter(Advertiser::EngineAd));
  ASSERT_TRUE(vendor);
  EXPECT_TRUE(vendor->IsRewardedVideoReady(AdPlacement::HintReward));
  // SkipReward has no placement of its own: the "hint" one shows.
  auto task = std::make_shared<AdTask>(ads, AdType::RewardedVideo, nullptr, Record());
  task->Placement = AdPlacement::SkipReward;
  ASSERT_TRUE(vendor->ShowRewardedVideo(task, 0));
  Frames(2);
  EXPECT_EQ(AdScreen::Describe()["unit"], "hint");
  EXPECT_TRUE(HasAdEvent("show", "Mirev Ads", "hint"));
  // The close comes 0.3 s into a video of 1 s, which the network reports as skipped: shown, but
  // not rewarded.
  Seconds(0.3f);
  AdScreen::Close();  // skipped
  Frames(4);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_TRUE(answers[0].succ);
  EXPECT_FALSE(answers[0].rewarded);
  EXPECT_EQ(answers[0].ad, Advertiser::EngineAd);

  answers.clear();
  auto other = std::make_shared<AdTask>(ads, AdType::Interstitial, nullptr, Record());
  vendor->ShowInterstitial(other, 0);
  Frames(2);
  // A finish for a placement that is not on show must leave the waiting task alone; the task is
  // answered only by its own ad's close further down.
  vendor->OnUnityAdsDidFinish("nobody", VendorShowResult::Finished);
  Frames(3);
  EXPECT_TRUE(answers.empty());
  Seconds(1);
  AdScreen::Close();
  Frames(4);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].ad, Advertiser::EngineAd);
}

TEST_F(AdAdaptersTest, AVendorBannerIsRefreshedEveryFortySeconds) {
  Services(kAndroid);
  SceneObject* o = SceneObject::Create("Ads");
  // The object is inactive while the component is added, so that adDisabled is already set when
  // activation starts it.
  o->SetActive(false);
  Ads* ads = o->AddComponent<Ads>();
  ads->adDisabled = {Advertiser::AdMob, Advertiser::FBAd};
  o->SetActive(true);
  // With the other two networks disabled, the vendor's banner is the only one left in the order.
  ASSERT_EQ(Ads::Join(ads->BannerAds()), "EngineAd_0");
  SceneObject::Create("BannerAd")->AddComponent<BannerAd>();
  Seconds(4);
  ASSERT_FALSE(AdScreen::DescribeBanner().is_null());
  EXPECT_EQ(AdScreen::DescribeBanner()["network"], AdNetworks::kVendor);
  Seconds(40);
  // The refresh may be under way at this moment, so either a running request or a banner on screen
  // is accepted.
  EXPECT_TRUE(BannerAd::Instance()->IsRequiring() || !AdScreen::DescribeBanner().is_null());
  EXPECT_TRUE(HasAdEvent("show", "Mirev Ads", "banner"));
}

TEST_F(AdAdaptersTest, BannerRequestsRetryWithOnePendingRequestAndStopWhenAdsAreOff) {
  Services(kAndroid);
  // No banner ever fills, so each request fails and the retry is put to the test.
  AdNetworks::Edit(AdNetworks::kGoogle).banner.fill = false;
  AdNetworks::Edit(AdNetworks::kGoogle).banner.loadSeconds = 0.1;
  MakeReal();
  auto* requester = SceneObject::Create("BannerAd")->AddComponent<BannerAd>();
  Seconds(2.9f);
  // The first request waits a while after the start; at 2.9 s it has not begun.
  EXPECT_FALSE(requester->IsRequiring());
  Seconds(3);
  // Every failure cancels the scheduled retry before scheduling one.
  EXPECT_TRUE(requester->IsInvoking("Require") || requester->IsRequiring());
  int fails = 0;
  for (const auto& e : AdEvents())
    if (e["action"] == "failed_show" && e["adType"] == "banner") fails++;
  // Two failures prove that at least one retry ran after the first request.
  EXPECT_GE(fails, 2);

  // Ads are switched off by the remote value. Analytics is opened again to read the new file, and
  // the engine is reset so that the first requester and its retry are gone.
  m_events.Write("services.json", R"({"analytics": {"ready": true, "values": {"show_ad": "0"}}})");
  AnalyticsSdk::Open(m_events.Dir());
  Engine::Get().Reset();
  auto* off = SceneObject::Create("BannerAd2")->AddComponent<BannerAd>();
  EXPECT_FALSE(off->IsInvoking("Require"));
}

TEST_F(AdAdaptersTest, TheStripIsSizedOnlyWhileItShows) {
  SceneObject* canvas = SceneObject::Create("BannerCanvas");
  RectTransform* strip = RectTransform::Create("Banner", canvas);
  // A height of 7 is a marker that the sizing would not produce, so an untouched strip can be told
  // from a sized one.
  strip->SizeDelta = {1080, 7};
  strip->Object()->SetActive(false);
  auto* ui = canvas->AddComponent<UIBanner>();
  ui->Banner = strip;
  Ads::BannerHeight = 35;
  // Asked while the strip is hidden, the sizing must leave it alone even after the frames that
  // follow.
  ui->ResetSize();
  Frames(2);
  EXPECT_FLOAT_EQ(strip->SizeDelta.y, 7);
  ui->Show();
  ui->ResetSize();
  EXPECT_FLOAT_EQ(strip->SizeDelta.y, 7);  // one frame later
  Frames(2);
  // 35 + scale (2.75 by default) x 20 of margins
  EXPECT_FLOAT_EQ(strip->SizeDelta.y, 35 + 2.75f * 20);
  // The height is 35 + 55 = 90 and the position half of it, 45.
  EXPECT_FLOAT_EQ(strip->AnchoredPosition.y, (35 + 2.75f * 20) / 2);
}

}  // namespace
