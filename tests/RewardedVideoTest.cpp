// The reward paths that go through a rewarded video, over scripted ad networks.
#include <string>

#include "VideoFixture.h"
#include "economy/CoinFly.h"
#include "economy/CoinReward.h"
#include "economy/CoinUI.h"
#include "platform/ui/UiText.h"
#include "economy/SkinReward.h"
#include "gameplay/LayerPrefab.h"
#include "gameplay/OnFireFinish.h"
#include "gameplay/PutOutFireButton.h"
#include "gameplay/PutOutFireGuide.h"
#include "platform/SceneObject.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Button.h"
#include "screens/FailScreen.h"
#include "screens/GameScreen.h"
#include "screens/HintButton.h"
#include "screens/SkipButton.h"

namespace {

class RewardedVideoTest : public VideoFixture {
 protected:
  template <class Popup>
  Popup* Win(GamePlay* game, bool bonus, int coins, bool skinReward) {
    game->LevelData.Bonus = bonus;
    game->LevelData.SkinReward = skinReward;
    game->CoinsGet = coins;
    game->GameSuccess();
    Seconds(3.05f);
    return ScreensFixture::Popup()->GetComponentInChildren<Popup>();
  }

  // A level (9 unless given) with the put-out-fire power switched on, its guide seen and no charge
  // left, rebuilt so its button offers a video, and a video ready to serve.
  PutOutFireButton* StartPowerWithNoCharge(GamePlay*& game, int level = 9) {
    m_dir.Write("services.json", R"({"analytics": {"ready": true, "values": {"fct": "1"}}})");
    AnalyticsSdk::Open(m_dir.Dir());
    game = StartWithAds(1, level);
    PutOutFireButton* power = Ui()->GameScreen->PutOutFireButton.Get();
    power->PutOutFireGuide->HasDoGuide.SetValue(true);
    power->m_count.SetValue(0);
    game->Restart();
    Frames(1);
    Serve(true);
    return power;
  }
};

TEST_F(RewardedVideoTest, TheCoinRewardsVideoButtonFollowsTheVideoWithinHalfASecond) {
  GamePlay* game = StartWithAds(1);
  CoinReward* reward = Win<CoinReward>(game, true, 20, false);
  ASSERT_NE(reward, nullptr);
  EXPECT_FALSE(reward->BtnGet->Interactable);
  Serve(true);
  Seconds(0.55f);
  EXPECT_TRUE(reward->BtnGet->Interactable);
  Serve(false);
  Seconds(0.55f);
  EXPECT_FALSE(reward->BtnGet->Interactable);
}

TEST_F(RewardedVideoTest, AWatchedVideoDoublesTheCoinsAndAnUnfinishedOneGivesThemOnce) {
  for (bool watched : {true, false}) {
    GamePlay* game = StartWithAds(1);
    Serve(true);
    CoinReward* reward = Win<CoinReward>(game, true, 20, false);
    ASSERT_NE(reward, nullptr);
    Seconds(0.6f);
    reward->OnClickGet();
    Frames(1);
    EndVideo(watched);
    Seconds(5);
    EXPECT_EQ(game->CurrentLevel(), 2) << watched;
    EXPECT_EQ(Game::User().Coins.Value(), watched ? 40 : 20) << watched;
    TearDown();
    SetUp();
  }
}

// The video's coins are stored the moment its reward is earned; the counter the coins fly to counts them
// in coin by coin as they land, and the popup moves on after the last without crediting again.
TEST_F(RewardedVideoTest, AWatchedVideosCoinsAreStoredAtOnceAndCountedInAsTheyLand) {
  GamePlay* game = StartWithAds(1);
  Serve(true);
  CoinReward* reward = Win<CoinReward>(game, true, 25, false);
  ASSERT_NE(reward, nullptr);
  ASSERT_NE(reward->FlyCoins->CoinUi(), nullptr) << "a private counter to fly to";
  int ended = 0;
  reward->FlyCoins->onCoinFlyEnd.Add([&ended] { ended++; });
  Seconds(0.6f);
  reward->OnClickGet();
  Frames(1);
  EndVideo(true);
  Frames(1);
  EXPECT_EQ(PrefStore::GetInt(AttrName::Coins), 50) << "both shares stored with the reward";
  CoinUI* counter = reward->FlyCoins->CoinUi()->GetComponent<CoinUI>();
  std::vector<std::string> seen{counter->CoinNum->Text};
  for (int i = 0; i < 200 && game->CurrentLevel() == 1; i++) {
    Frames(1);
    if (game->CurrentLevel() != 1) break;
    if (counter->CoinNum->Text != seen.back()) seen.push_back(counter->CoinNum->Text);
    ASSERT_EQ(Game::User().Coins.Value(), 50);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"0", "5", "10", "15", "20", "25", "30", "35", "40", "45", "50"}));
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(game->CurrentLevel(), 2);
  Seconds(2);
  EXPECT_EQ(Game::User().Coins.Value(), 50);
}

// A fly with nothing to fly (its coin images or its clip gone) still lands both shares and ends, so the
// popup waiting for it moves on.
TEST_F(RewardedVideoTest, AWatchedVideoWhoseCoinFlyHasNoCoinImagesOrClipStillMovesOn) {
  enum class Missing { Images, Clip };
  for (Missing missing : {Missing::Images, Missing::Clip}) {
    GamePlay* game = StartWithAds(1);
    Serve(true);
    CoinReward* reward = Win<CoinReward>(game, true, 20, false);
    ASSERT_NE(reward, nullptr);
    CoinFly* fly = reward->FlyCoins.Get();
    if (missing == Missing::Images) {
      for (SceneObject* coin : fly->FlyCoinsAnim->Object()->Children()) SceneObject::Destroy(coin);
    } else {
      fly->FlyCoinsAnim = nullptr;
    }
    Seconds(0.6f);
    reward->OnClickGet();
    Frames(1);
    EndVideo(true);
    Seconds(3);
    EXPECT_EQ(game->CurrentLevel(), 2) << int(missing);
    EXPECT_EQ(Game::User().Coins.Value(), 40) << int(missing);
    Ui()->CoinUi->SetActive(true);
    EXPECT_EQ(Ui()->CoinUi->GetComponent<CoinUI>()->CoinNum->Text, "40") << int(missing);
    TearDown();
    SetUp();
  }
}

TEST_F(RewardedVideoTest, WithNoChargeAWatchedVideoGivesOneAndArmsTapModeARefusedOneNothing) {
  for (bool watched : {true, false}) {
    GamePlay* game = nullptr;
    PutOutFireButton* power = StartPowerWithNoCharge(game);
    power->OnClickPutOutFire();
    Frames(1);
    EndVideo(watched);
    Frames(1);
    EXPECT_EQ(power->m_count.Value(), watched ? 1 : 0) << watched;
    EXPECT_EQ(game->CanPutOutFire, watched) << watched;
    EXPECT_EQ(Ads::Instance()->LastRewardVideoLevel, watched ? 9 : 0) << watched;
    TearDown();
    SetUp();
  }
}

// A double tap on the power button while its video is fetched: the network answers only the last request
// handed to it, so a second request must not take the reward of the video on show.
TEST_F(RewardedVideoTest, ASecondPressWhileThePowersVideoLoadsKeepsItsReward) {
  GamePlay* game = nullptr;
  PutOutFireButton* power = StartPowerWithNoCharge(game);
  power->OnClickPutOutFire();
  Frames(1);
  power->OnClickPutOutFire();
  Frames(1);
  Serve(false);  // the one video is on show
  Frames(4);
  EndVideo(true);
  Frames(2);
  EXPECT_EQ(power->m_count.Value(), 1);
  EXPECT_TRUE(game->CanPutOutFire);
  // Answered, the button asks again.
  power->m_count.SetValue(0);
  game->CanPutOutFire = false;
  power->CancelPutOut();
  Serve(true);
  power->OnClickPutOutFire();
  Frames(2);
  EndVideo(true);
  Frames(2);
  EXPECT_EQ(power->m_count.Value(), 1);
  EXPECT_TRUE(game->CanPutOutFire);
}

TEST_F(RewardedVideoTest, TheSkinRewardMovesTheHouseOnOnlyForAWatchedVideo) {
  const struct {
    int from;
    bool watched;
    int to;
    float closesAfter;
  } cases[] = {{0, true, 1, 1.21f}, {4, true, 5, 1.21f}, {0, false, 0, 0.1f}};
  for (const auto& c : cases) {
    GamePlay* game = StartWithAds(1);
    Game::SkinManager().CurrentHouse.SetValue(c.from);
    Serve(true);
    SkinReward* reward = Win<SkinReward>(game, false, 0, true);
    ASSERT_NE(reward, nullptr) << c.from;
    EXPECT_EQ(reward->SkinId(), c.from + 1);
    Seconds(0.6f);
    EXPECT_TRUE(reward->BtnGet->Interactable);
    reward->OnClickUse();
    Frames(1);
    EndVideo(c.watched);
    Frames(1);
    EXPECT_EQ(PrefStore::GetInt(AttrName::CurrentHouse), c.to) << "stored as the video ends";
    Seconds(c.closesAfter - 0.05f - 1.0f / 60);
    EXPECT_EQ(game->CurrentLevel(), 1) << c.from << " " << c.watched;
    Seconds(0.1f);
    EXPECT_EQ(game->CurrentLevel(), 2) << c.from << " " << c.watched;
    EXPECT_EQ(Game::SkinManager().CurrentHouse.Value(), c.to);
    EXPECT_EQ(PrefStore::GetInt(AttrName::LastSkinRewardLevel), c.watched ? 2 : 0);
    EXPECT_EQ(PrefStore::GetInt(AttrName::SkinRewardToPlayed), -1);
    TearDown();
    SetUp();
  }
}

TEST_F(RewardedVideoTest, AFailedVideoRequestLeavesTheSkinRewardOpen) {
  GamePlay* game = StartWithAds(1);
  SkinReward* reward = Win<SkinReward>(game, false, 0, true);
  ASSERT_NE(reward, nullptr);
  reward->OnClickUse();  // nothing is loaded: the request fails over every network
  Seconds(1.5f);
  EXPECT_EQ(game->CurrentLevel(), 1);
  EXPECT_EQ(ScreensFixture::Popup()->GetComponentInChildren<SkinReward>(), reward);
}

// A second press while the video is being fetched (a double tap, or "no thanks" right after) must not
// cost the player the reward of the video they then watch.
TEST_F(RewardedVideoTest, ASecondPressWhileTheVideoLoadsKeepsTheCoinRewardOfTheWatchedVideo) {
  for (bool secondIsGet : {true, false}) {
    GamePlay* game = StartWithAds(1);
    Serve(true);
    CoinReward* reward = Win<CoinReward>(game, true, 20, false);
    ASSERT_NE(reward, nullptr);
    Seconds(2.1f);  // "no thanks" is up
    reward->OnClickGet();
    Frames(1);
    AdTaskPtr shown = AdMob()->last;
    Serve(false);  // the network has no second video while one is on show
    if (secondIsGet) reward->OnClickGet();
    else reward->OnClickNoThank();
    Frames(2);
    AdMob()->last = shown;
    EndVideo(true);
    Seconds(5);
    EXPECT_EQ(game->CurrentLevel(), 2) << secondIsGet;
    EXPECT_EQ(Game::User().Coins.Value(), 40) << secondIsGet;
    TearDown();
    SetUp();
  }
}

// Declining while the video loads, or in the moment between its reward and the house being given,
// must not lose the house the video was watched for.
TEST_F(RewardedVideoTest, DecliningAroundAWatchedVideoKeepsItsHouse) {
  for (bool afterTheVideo : {false, true}) {
    GamePlay* game = StartWithAds(1);
    Serve(true);
    SkinReward* reward = Win<SkinReward>(game, false, 0, true);
    ASSERT_NE(reward, nullptr);
    Seconds(2.1f);
    reward->OnClickUse();
    Frames(1);
    if (afterTheVideo) {
      EndVideo(true);
      Frames(3);  // the answer is in; the house comes 0.2 s later
    }
    reward->OnClickCancel();
    Frames(1);
    EXPECT_EQ(game->CurrentLevel(), 1) << afterTheVideo;
    if (!afterTheVideo) EndVideo(true);
    Seconds(1.3f);
    EXPECT_EQ(game->CurrentLevel(), 2) << afterTheVideo;
    EXPECT_EQ(Game::SkinManager().CurrentHouse.Value(), 1) << afterTheVideo;
    TearDown();
    SetUp();
  }
}

TEST_F(RewardedVideoTest, AfterAFailedVideoRequestTheSkinRewardsButtonsStillWork) {
  GamePlay* game = StartWithAds(1);
  SkinReward* reward = Win<SkinReward>(game, false, 0, true);
  ASSERT_NE(reward, nullptr);
  Seconds(2.1f);
  reward->OnClickUse();  // nothing is loaded: the request fails over every network
  Seconds(0.5f);
  reward->OnClickCancel();
  Frames(1);
  EXPECT_EQ(game->CurrentLevel(), 2);
}

// The last charge spent on a house, a video watched for the next one while that use still runs: the
// end of the use leaves the new charge's tap mode armed.
TEST_F(RewardedVideoTest, AVideoWatchedDuringAUseKeepsItsTapModeAfterTheUse) {
  GamePlay* game = nullptr;
  PutOutFireButton* power = StartPowerWithNoCharge(game, 14);  // two houses: putting one out wins nothing
  power->m_count.SetValue(1);
  power->OnClickPutOutFire();
  OnFireFinish* house = game->Level->Object()->GetComponentInChildren<OnFireFinish>();
  ASSERT_NE(house, nullptr);
  power->PutOutFire(house);
  EXPECT_FALSE(game->CanPutOutFire);
  Seconds(0.5f);
  power->OnClickPutOutFire();
  Frames(1);
  EndVideo(true);
  Frames(2);
  ASSERT_TRUE(game->CanPutOutFire);
  Seconds(3);
  EXPECT_FALSE(power->IsPutOutFire());
  EXPECT_TRUE(game->CanPutOutFire);
  EXPECT_EQ(power->m_count.Value(), 1);
}

// The fail screen's revive, opened as the console opens it: a watched video plays the same level on, one
// closed early restarts it; where no video is ready the revive is not offered.
TEST_F(RewardedVideoTest, AReviveVideoPlaysTheLevelOnAndAnUnwatchedOneRestartsIt) {
  for (bool watched : {true, false}) {
    GamePlay* game = StartWithAds(1, 4);
    SceneObject* level = game->Level->Object();
    Serve(false);
    Ui()->ShowFailUI();
    EXPECT_FALSE(FailScreen::CanRevive());
    Serve(true);
    ASSERT_TRUE(FailScreen::CanRevive());
    FailScreen* screen = FailScreen::Instance();
    screen->Show(true);
    Seconds(1);
    screen->BtnRevive->GetComponent<Button>()->OnClick.Invoke();
    EXPECT_FALSE(screen->CountdownRunning());
    EXPECT_FALSE(screen->BtnRevive->ActiveSelf());
    Frames(1);
    EndVideo(watched);
    Seconds(0.3f);
    EXPECT_EQ(FailScreen::Instance(), nullptr) << watched;
    EXPECT_EQ(game->GameState, GameState::Gaming);
    EXPECT_TRUE(Ui()->GameScreen->Object()->ActiveSelf());
    EXPECT_EQ(game->Level->Object() == level, watched) << watched;
    EXPECT_EQ(Ads::Instance()->LastRewardVideoLevel, watched ? 4 : 0) << watched;
    TearDown();
    SetUp();
  }
}

class HintSkipTest : public RewardedVideoTest {
 protected:
  static HintButton* Hint() { return Ui()->GameScreen->HintButton.Get(); }
  static SkipButton* Skip() { return Ui()->GameScreen->SkipButton.Get(); }
};

TEST_F(HintSkipTest, TheButtonsShowFromTheirLevelWhenAVideoIsReady) {
  const struct {
    int level;
    bool help, showAd, hint, skip;
  } cases[] = {{2, true, true, true, false},
               {3, true, true, true, true},
               {3, false, true, false, true},
               {3, true, false, false, false}};
  for (const auto& c : cases) {
    if (!c.showAd) {
      m_dir.Write("services.json", R"({"analytics": {"ready": true, "values": {"show_ad": "0"}}})");
      AnalyticsSdk::Open(m_dir.Dir());
    }
    GamePlay* game = StartWithAds(1, c.level);
    game->LevelData.Help = c.help;
    Serve(true);
    Seconds(0.6f);
    EXPECT_EQ(Hint()->Button->ActiveSelf(), c.hint) << c.level << " help " << c.help << " ads " << c.showAd;
    EXPECT_EQ(Skip()->Button->ActiveSelf(), c.skip) << c.level << " help " << c.help << " ads " << c.showAd;
    Serve(false);
    Seconds(0.6f);
    EXPECT_FALSE(Hint()->Button->ActiveSelf());
    EXPECT_FALSE(Skip()->Button->ActiveSelf());
    TearDown();
    SetUp();
  }
}

TEST_F(HintSkipTest, ASkipVideoPassesTheLevelWithoutCoins) {
  GamePlay* game = StartWithAds(1, 4);
  Game::User().Coins.SetValue(3);
  game->CoinsGet = 20;
  Serve(true);
  Seconds(0.6f);
  ASSERT_TRUE(Skip()->Button->ActiveSelf());
  Skip()->OnClickSkip();
  EXPECT_FALSE(Skip()->Button->ActiveSelf());
  Frames(1);
  EndVideo(true);
  Frames(1);
  EXPECT_EQ(game->CurrentLevel(), 5);
  EXPECT_EQ(Game::User().LevelNum(), 5);
  EXPECT_EQ(Game::User().Coins.Value(), 3);
  EXPECT_EQ(Ads::Instance()->LastRewardVideoLevel, 4);
}

TEST_F(HintSkipTest, ALevelWonWhileTheSkipVideoLoadsIsNotSkippedAgain) {
  GamePlay* game = StartWithAds(1, 4);
  Serve(true);
  Seconds(0.6f);
  ASSERT_TRUE(Skip()->Button->ActiveSelf());
  Skip()->OnClickSkip();
  Frames(1);
  game->GameSuccess();  // the water reaches the last house before the video starts
  Frames(1);
  EndVideo(true);
  Seconds(3.5f);  // the win's own sequence passes the level
  EXPECT_EQ(Game::User().LevelNum(), 5) << "a level was passed without being played";
  EXPECT_EQ(game->CurrentLevel(), 4);
  EXPECT_FALSE(game->IsGameState()) << "the skip closed the win's popup";
}

TEST_F(HintSkipTest, AHintVideoReplaysTheLevelWithItsHintShownAndNoInterstitialAfter) {
  GamePlay* game = StartWithAds(1, 4);
  Serve(true);
  Seconds(0.6f);
  ASSERT_TRUE(Hint()->Button->ActiveSelf());
  Hint()->OnClickHints();
  Frames(1);
  EndVideo(true);
  Frames(1);
  EXPECT_EQ(game->CurrentLevel(), 4);
  ASSERT_TRUE(game->Level);
  EXPECT_TRUE(game->Level->IsShowHint());
  EXPECT_FALSE(Ads::Instance()->CanPlayInterstitial(4));
  // The button comes back through its check once 2 s have passed since the press.
  Seconds(1.0f);
  EXPECT_FALSE(Hint()->Button->ActiveSelf());
  Seconds(1.6f);
  EXPECT_TRUE(Hint()->Button->ActiveSelf());
}

TEST_F(HintSkipTest, AnUnfinishedVideoGivesNothing) {
  GamePlay* game = StartWithAds(1, 4);
  Serve(true);
  Seconds(0.6f);
  Skip()->OnClickSkip();
  Frames(1);
  EndVideo(false);
  Frames(1);
  EXPECT_EQ(game->CurrentLevel(), 4);
  EXPECT_EQ(Game::User().LevelNum(), 4);
}

TEST_F(HintSkipTest, ADisabledHintButtonIsLeftAsItWas) {
  StartWithAds(1, 4);
  Hint()->Enable = false;
  Hint()->Button->SetActive(true);
  Serve(false);
  Seconds(1.2f);
  EXPECT_TRUE(Hint()->Button->ActiveSelf());
}

}  // namespace
