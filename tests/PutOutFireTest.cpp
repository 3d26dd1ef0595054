#include <string>

#include "PlayDouseStore.h"
#include "ScreensFixture.h"
#include "gameplay/DigGuide.h"
#include "gameplay/LayerPrefab.h"
#include "gameplay/OnFireFinish.h"
#include "gameplay/PutOutFireButton.h"
#include "gameplay/PutOutFireGuide.h"
#include "platform/anim/Animator.h"
#include "platform/ui/UiText.h"
#include "screens/GameScreen.h"

namespace {

class PutOutFireTest : public ScreensFixture {
 protected:
  // The game on `level` with the remote switch of the power set as `switchOn` says.
  GamePlay* Start(int level, bool switchOn) {
    m_dir.Write("services.json", std::string("{\"analytics\": {\"ready\": true, \"values\": {\"fct\": \"") +
                                     (switchOn ? "1" : "0") + "\"}}}");
    AnalyticsSdk::Open(m_dir.Dir());
    return StartGame(1, level);
  }
  static PutOutFireButton* Power() { return Ui()->GameScreen->PutOutFireButton.Get(); }
  static OnFireFinish* House(GamePlay* game) { return game->Level->Object()->GetComponentInChildren<OnFireFinish>(); }
  static std::string State() { return Power()->Anim->GetCurrentState(); }
  // Skips the first-use guide, leaving `charges`.
  static void GuideDone(int charges) {
    Power()->PutOutFireGuide->HasDoGuide.SetValue(true);
    Power()->m_count.SetValue(charges);
  }

  ScratchDir m_dir;
};

TEST_F(PutOutFireTest, TheButtonIsOfferedFromLevelNineWhileTheSwitchIsOn) {
  const struct {
    int level;
    bool switchOn, shown;
  } cases[] = {{8, true, false}, {9, false, false}, {9, true, true}, {14, true, true}};
  for (const auto& c : cases) {
    Start(c.level, c.switchOn);
    PutOutFireButton* power = Power();
    EXPECT_EQ(power->Button->ActiveSelf(), c.shown) << c.level << " " << c.switchOn;
    if (c.shown) {
      // A fresh install: two charges and the guide marker on the button.
      EXPECT_EQ(power->m_count.Value(), 2);
      EXPECT_EQ(PrefStore::GetInt(AttrName::CanPutOutFireCount), 2);
      EXPECT_EQ(power->NumText->Text, "2");
      EXPECT_FALSE(power->VideoIcon->ActiveSelf());
      EXPECT_TRUE(power->PutOutFireGuide->IsGuiding);
      EXPECT_TRUE(power->PutOutFireGuide->Guide);
    }
    TearDown();
    SetUp();
  }
}

// Levels 1 to 3 carry a dig guide; level 61 is row 1 again, for a player who has dug for 60 levels.
TEST_F(PutOutFireTest, DigGuidesTeachTheFirstPassOnlyAndNeverShowUnderThePowersMarker) {
  const struct {
    int level;
    bool switchOn, digGuide;
  } cases[] = {{1, true, true}, {61, false, false}, {61, true, false}};
  for (const auto& c : cases) {
    GamePlay* game = Start(c.level, c.switchOn);
    auto guides = game->Level->Object()->GetComponentsInChildren<DigGuide>();
    EXPECT_EQ(guides.size(), c.digGuide ? 1u : 0u) << c.level << " " << c.switchOn;
    TearDown();
    SetUp();
  }
  // A level of the power's first use with a guide of its own: the marker starts and the guide goes.
  GamePlay* game = Start(9, true);
  SceneObject::Create("Guide", game->Level->Object())->AddComponent<DigGuide>();
  Power()->OnGameStart();
  EXPECT_TRUE(Power()->PutOutFireGuide->IsGuiding);
  EXPECT_TRUE(game->Level->Object()->GetComponentsInChildren<DigGuide>().empty());
}

TEST_F(PutOutFireTest, TheGuideKeepsTapModeThroughDiggingAndEndsForGoodOnAHouse) {
  GamePlay* game = Start(9, true);
  PutOutFireButton* power = Power();
  power->OnClickPutOutFire();
  EXPECT_TRUE(game->CanPutOutFire);
  EXPECT_EQ(State(), "Anim1");
  power->CancelPutOut();  // digging into dirt
  EXPECT_TRUE(game->CanPutOutFire) << "the guide holds tap mode";
  power->PutOutFire(House(game));
  EXPECT_TRUE(PrefStore::GetInt(AttrName::HasDoGuide));
  EXPECT_FALSE(power->PutOutFireGuide->IsGuiding);
  Frames(1);
  EXPECT_FALSE(power->PutOutFireGuide->Guide);
  // Done for good: the next play entry gives no more charges and no marker.
  power->m_count.SetValue(0);
  game->Restart();
  Frames(1);
  EXPECT_EQ(power->m_count.Value(), 0);
  EXPECT_FALSE(power->PutOutFireGuide->IsGuiding);
  EXPECT_TRUE(power->VideoIcon->ActiveSelf());
  EXPECT_EQ(power->NumText->Text, "");
}

TEST_F(PutOutFireTest, TheMissingWaterArrivesEvenlyFromPointSevenToTwoPointTwoSeconds) {
  GamePlay* game = Start(9, true);
  GuideDone(3);
  OnFireFinish* house = House(game);
  house->waterToPutOutFire = 30;
  Power()->OnClickPutOutFire();
  Power()->PutOutFire(house);
  std::vector<std::pair<float, int>> seen;  // seconds after the tap, water
  for (int frame = 1; frame <= 150; frame++) {
    Frames(1);
    seen.push_back({frame / 60.0f, house->Water()});
  }
  for (auto [t, water] : seen) {
    if (t < 0.69f) {
      EXPECT_EQ(water, 0) << t;
    } else if (t > 0.75f && t < 2.15f) {
      EXPECT_NEAR(water, (t - 0.7f) * 20, 2.5) << t;
    } else if (t >= 2.22f) {
      EXPECT_EQ(water, 30) << t;
    }
  }
  EXPECT_TRUE(house->IsFirPutOut());
  EXPECT_EQ(game->GameState, GameState::Result);
}

TEST_F(PutOutFireTest, TheLastChargeLeavesTapModeAtOnceAndOffersAVideo) {
  GamePlay* game = Start(9, true);
  GuideDone(1);
  PutOutFireButton* power = Power();
  power->OnClickPutOutFire();
  power->PutOutFire(House(game));
  EXPECT_EQ(State(), "Anim2");
  EXPECT_FALSE(game->CanPutOutFire);
  EXPECT_EQ(PrefStore::GetInt(AttrName::CanPutOutFireCount), 0);
  EXPECT_FALSE(power->FireExtinguisher->Object()->ActiveSelf());
  Seconds(0.12f);
  EXPECT_TRUE(power->FireExtinguisher->Object()->ActiveSelf()) << "0.1 s later";
  EXPECT_TRUE(power->VideoIcon->ActiveSelf());
  Seconds(3);
  EXPECT_EQ(State(), "Anim4");
  EXPECT_FALSE(power->FireExtinguisher->Object()->ActiveSelf());
  // No mediator serves a video here: the press grants nothing and tap mode stays off.
  power->OnClickPutOutFire();
  EXPECT_FALSE(game->CanPutOutFire);
  EXPECT_EQ(power->m_count.Value(), 0);
}

TEST_F(PutOutFireTest, WithChargesLeftTapModeHoldsForTheUseAndFurtherTapsAreIgnored) {
  GamePlay* game = Start(10, true);
  GuideDone(3);
  PutOutFireButton* power = Power();
  std::vector<OnFireFinish*> houses = game->Level->Object()->GetComponentsInChildren<OnFireFinish>();
  power->OnClickPutOutFire();
  power->PutOutFire(houses.front());
  EXPECT_EQ(power->m_count.Value(), 2);
  EXPECT_TRUE(game->CanPutOutFire);
  Seconds(1);
  power->PutOutFire(houses.back());
  EXPECT_EQ(power->m_count.Value(), 2) << "a use is running";
  Seconds(2.1f);
  EXPECT_EQ(State(), "Anim3");
  EXPECT_FALSE(game->CanPutOutFire);
  EXPECT_FALSE(power->IsPutOutFire());
}

TEST_F(PutOutFireTest, ARetryWhileArmedStartsTheNewAttemptWithTapModeOff) {
  GamePlay* game = Start(9, true);
  GuideDone(2);
  Power()->OnClickPutOutFire();
  ASSERT_TRUE(game->CanPutOutFire);
  Ui()->GameScreen->OnClickReset();
  Frames(1);
  EXPECT_FALSE(game->CanPutOutFire);
  EXPECT_EQ(State(), "Idle");
  EXPECT_EQ(Power()->m_count.Value(), 2);
}

// A retry in the middle of a use ends it: the extinguisher goes with the old level, and the power
// works on the rebuilt one at once instead of ignoring taps until the old use's 3 s are over.
TEST_F(PutOutFireTest, ARetryDuringAUseEndsItAndThePowerWorksOnTheRebuiltLevel) {
  GamePlay* game = Start(9, true);
  GuideDone(2);
  PutOutFireButton* power = Power();
  power->OnClickPutOutFire();
  power->PutOutFire(House(game));
  Seconds(0.5f);
  ASSERT_TRUE(power->FireExtinguisher->Object()->ActiveSelf());
  Ui()->GameScreen->OnClickReset();
  Frames(1);
  EXPECT_FALSE(power->IsPutOutFire());
  EXPECT_FALSE(power->FireExtinguisher->Object()->ActiveSelf());
  EXPECT_EQ(power->m_count.Value(), 1);  // the charge went with the tap
  power->OnClickPutOutFire();
  ASSERT_TRUE(game->CanPutOutFire);
  OnFireFinish* house = House(game);
  power->PutOutFire(house);
  EXPECT_TRUE(power->IsPutOutFire());
  EXPECT_EQ(power->m_count.Value(), 0);
  Seconds(2.3f);
  EXPECT_TRUE(house->IsFirPutOut());
}

TEST(PutOutFireBinaryTest, APressAndATapOnTheHouseDouseItAndTheStoreKeepsTheRest) {
  // The house's place on the screen comes from the dump; level 9's lone house sits at (220, 1510).
  DouseRun run = PlayDouseStore(
      "level 9\nframes 2\nexpect powers.shown == true\nexpect powers.charges == 2\nexpect powers.guide.running == true\n"
      "expect houses.0.screen.0 == 220\nexpect houses.0.screen.1 == 1510\n"
      "click OnClickPutOutFire\nframes 2\nexpect powers.tapMode == true\n"
      "down 220 1510\nup 220 1510\nframes 2\nexpect powers.using == true\nexpect powers.guide.done == true\n"
      "expect Poured == 0\nwait 2.3\nexpect houses.0.out == true\nwait 1\nexpect powers.using == false\n",
      {{"ABLevel", 1}}, R"({"fct": "1"})");
  ASSERT_EQ(run.rc, 0) << run.err;
  EXPECT_EQ(run.ints["CanPutOutFireCount"], 1);
  EXPECT_EQ(run.ints["HasDoGuide"], 1);
  EXPECT_TRUE(HasLine(run, R"("p1":"continuePage4","p2":"put","p3":"9")"));
}

}  // namespace
