// The success screen's two buttons with an interstitial due: the ad shows first, then the screen moves on.
#include <gtest/gtest.h>

#include "ScreensFixture.h"
#include "ads/Ads.h"
#include "platform/ServicesConfig.h"
#include "platform/ads/AdNetworkSettings.h"
#include "platform/ads/AdScreen.h"
#include "platform/ads/RemoteConfigService.h"
#include "platform/device/DeviceInfo.h"
#include "platform/ui/Button.h"
#include "screens/SuccScreen.h"

namespace {

// Sets up ads from a literal configuration and a clock that the test moves by hand, so pacing does
// not depend on real time. TearDown undoes this shared state before the base fixture goes.
class SuccScreenAdsTest : public ScreensFixture {
 protected:
  void SetUp() override {
    ScreensFixture::SetUp();
    AdScreen::Reset();
    // Loaded before the Configure calls, so that they work from this text.
    ServicesConfig::LoadText(R"({"device": {"platform": "android", "country": "tr"}})");
    DeviceInfo::Configure();
    RemoteConfigService::Configure();
    AdNetworks::Configure();
    s_now = 1'000'000;
    // The lambda captures nothing, as s_now is static. Changing s_now is enough to move the time
    // Ads sees.
    Ads::Clock = [] { return s_now; };
  }
  void TearDown() override {
    Ads::Clock = nullptr;
    AdScreen::Reset();
    ServicesConfig::Clear();
    DeviceInfo::ResetConfiguration();
    AdNetworks::Reset();
    ScreensFixture::TearDown();
  }
  SuccScreen* Win(GamePlay* game) {
    game->GameSuccess();
    Seconds(3.1f);
    return SuccScreen::Instance();
  }
  // Searches by name at any depth, so it does not matter where the design places the button.
  // Returns false when there is none.
  static bool Press(SuccScreen* s, const std::string& name) {
    for (Button* b : s->Object()->GetComponentsInChildren<Button>())
      if (b->Object()->Name() == name) {
        b->OnClick.Invoke();
        return true;
      }
    return false;
  }
  static inline int64_t s_now = 0;
};

TEST_F(SuccScreenAdsTest, BothButtonsShowTheInterstitialFirstAndRecordIt) {
  // Winning level 5 stores level 6. Trying again steps back to 5, while continuing goes on at 6.
  struct Case {
    const char* button;
    int levelAfter;
  } cases[] = {{"BtnTryAgain", 5}, {"BtnContinue1", 6}};
  GamePlay* game = StartGame(1, 5);
  Ads* ads = Ads::Instance();
  ASSERT_NE(ads, nullptr);
  for (const Case& c : cases) {
    // Puts the level back to 5, so the second button starts from the same state as the first.
    Game::User().SetLevelNum(5);
    game->Restart();
    Frames(2);
    SuccScreen* screen = Win(game);
    ASSERT_NE(screen, nullptr) << c.button;
    // The clock stands still between rounds, so this step is what makes the next ad due.
    s_now += 26'000;  // the pacing time has passed
    ASSERT_TRUE(ads->CanPlayInterstitial(5));
    ASSERT_TRUE(Press(screen, c.button)) << c.button;
    Press(screen, c.button);  // a second press while the ad is asked for starts nothing more
    Frames(4);
    ASSERT_TRUE(AdScreen::FullScreenShowing()) << c.button;
    EXPECT_EQ(Game::User().LevelNum(), 6) << "nothing moves before the ad is closed";
    Seconds(3);
    AdScreen::Close();
    Frames(4);
    EXPECT_FALSE(AdScreen::FullScreenShowing());
    // The ad is booked on the level that was won, not on the one that follows.
    EXPECT_EQ(ads->LastInterstitialLevel(), 5) << c.button;
    EXPECT_EQ(game->CurrentLevel(), c.levelAfter) << c.button;
    EXPECT_FALSE(ads->CanPlayInterstitial(c.levelAfter)) << "the pacing clock restarted";
  }
}

}  // namespace
