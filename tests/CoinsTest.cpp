#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <string>
#include <thread>

#include "PlayDouseStore.h"
#include "ScreensFixture.h"
#include "data/AttrName.h"
#include "economy/CoinFly.h"
#include "economy/CoinReward.h"
#include "economy/CoinUI.h"
#include "economy/SkinReward.h"
#include "platform/Log.h"
#include "screens/SuccScreen.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TouchMask.h"
#include "platform/ui/UiText.h"

namespace {

TEST(CoinUITest, TheTextBoxGrowsWithTheBalance) {
  const struct {
    const char* text;
    float width;
  } cases[] = {{"5", 160}, {"12345", 252}, {"0", 160}, {"-5", 183}, {"", 160}};
  for (const auto& c : cases) EXPECT_EQ(CoinUI::TextWidth(c.text), c.width) << c.text;
}

class CoinCounterLayoutTest : public ScreensFixture {};

// A long balance widens the counter's background with its number, on the canvas and in the shop, and
// in the shop it stays clear of the title.
TEST_F(CoinCounterLayoutTest, TheBackgroundHoldsALongBalance) {
  StartGame(1);
  Ui()->ShowShopScreen();
  Seconds(0.4f);  // the panel has grown in
  SceneObject* shop = Ui()->Top->Find("ShopScreen");
  ASSERT_NE(shop, nullptr);
  CoinUI* counters[] = {Ui()->CoinUi->GetComponent<CoinUI>(), shop->GetComponentInChildren<CoinUI>()};
  ASSERT_NE(counters[1], nullptr);
  Ui()->CoinUi->SetActive(true);
  RectTransform* title = RectTransform::Of(shop->Find("Panel/Title"));
  ASSERT_NE(title, nullptr);
  UiText* titleText = title->Object()->GetComponent<UiText>();
  Renderer& r = Renderer::Get();
  const float titleLeft = title->WorldRect().Center().x -
                          r.MeasureText(titleText->Text, titleText->FontSize, 0, titleText->UsesDisplayFace()).x / 2;
  for (int balance : {5, 12345, 999999}) {
    Game::User().Coins.SetValue(balance);
    for (CoinUI* counter : counters) {
      Rect back = RectTransform::Of(counter->Object())->WorldRect();
      Rect num = RectTransform::Of(counter->CoinNum->Object())->WorldRect();
      EXPECT_GE(back.x, 0) << balance;
      EXPECT_LE(num.x + num.w, back.x + back.w) << balance;
      EXPECT_GE(back.w, counter == counters[0] ? 300 : 280) << balance;  // never below its template
    }
    Rect shopBack = RectTransform::Of(counters[1]->Object())->WorldRect();
    EXPECT_LT(shopBack.x + shopBack.w, titleLeft) << balance;
  }
}

TEST(CoinFlyTest, TheAmountIsSpreadOverTheCoinsAndAddsUp) {
  const struct {
    int amount, coins;
    std::vector<int> shares;
  } cases[] = {
      {25, 10, {2, 2, 2, 2, 2, 2, 2, 2, 2, 7}},
      {5, 10, {1, 1, 1, 1, 0, 0, 0, 0, 0, 1}},
      {10, 10, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
      {1, 3, {0, 0, 1}},
      {0, 3, {0, 0, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(CoinFly::Shares(c.amount, c.coins), c.shares) << c.amount << "/" << c.coins;
}

class CoinRewardTest : public ScreensFixture {
 protected:
  // Wins the level in play as a bonus row with `coins` collected and waits for the popup.
  CoinReward* WinBonus(GamePlay* game, int coins) {
    game->LevelData.Bonus = true;
    game->CoinsGet = coins;
    game->GameSuccess();
    Seconds(3.05f);
    return Popup()->GetComponentInChildren<CoinReward>();
  }
  static bool NoThankUsable(CoinReward* r) {
    Button* b = r->BtnNoThank->GetComponent<Button>();
    return b->IsInteractable() && b->TargetGraphic->Object()->ActiveInHierarchy();
  }
};

TEST_F(CoinRewardTest, OnlyABonusWinWithCoinsOpensThePopup) {
  GamePlay* game = StartGame(1);
  game->LevelData.Bonus = true;
  game->CoinsGet = 0;
  game->GameSuccess();
  Seconds(3.05f);
  EXPECT_EQ(Ui()->LastPopup(), "SuccScreenOld");
  EXPECT_EQ(Popup()->GetComponentInChildren<CoinReward>(), nullptr);
}

// The coins are stored as the popup opens (a killed run keeps them); the counter shows them once, as
// the next level starts after a decline.
TEST_F(CoinRewardTest, DecliningShowsTheCoinsStoredAtTheOpeningRightAfterTheNextLevelStarts) {
  GamePlay* game = StartGame(1);
  Game::User().Coins.SetValue(7);
  CoinReward* reward = WinBonus(game, 30);
  ASSERT_NE(reward, nullptr);
  CoinUI* counter = Ui()->CoinUi->GetComponent<CoinUI>();
  EXPECT_EQ(reward->Num->Text, "30");
  EXPECT_EQ(PrefStore::GetInt(AttrName::Coins), 37) << "stored as the popup opens";
  EXPECT_EQ(counter->CoinNum->Text, "7") << "and not shown yet";
  EXPECT_FALSE(NoThankUsable(reward)) << "hidden for the first 2 s";
  Seconds(1.0f);
  EXPECT_FALSE(NoThankUsable(reward));
  Seconds(1.05f);
  ASSERT_TRUE(NoThankUsable(reward));
  // With no ad mediator the video button stays off; declining is the way on.
  EXPECT_FALSE(reward->BtnGet->IsInteractable());
  reward->BtnNoThank->GetComponent<Button>()->OnClick.Invoke();
  Seconds(1.0f);
  EXPECT_EQ(counter->CoinNum->Text, "7");
  EXPECT_EQ(game->CurrentLevel(), 1);
  Seconds(0.15f);
  EXPECT_EQ(game->CurrentLevel(), 2);
  EXPECT_EQ(counter->CoinNum->Text, "37");
  Seconds(2);
  EXPECT_EQ(Game::User().Coins.Value(), 37) << "credited once";
  EXPECT_EQ(counter->CoinNum->Text, "37");
}

// However the popup goes (here the next level started from elsewhere), the counter shows what it stored.
TEST_F(CoinRewardTest, APopupClosedAnotherWayShowsTheCoinsItStored) {
  GamePlay* game = StartGame(1);
  ASSERT_NE(WinBonus(game, 12), nullptr);
  game->NextLevel();
  Frames(2);
  EXPECT_EQ(Popup()->GetComponentInChildren<CoinReward>(), nullptr);
  EXPECT_EQ(Game::User().Coins.Value(), 12);
  Ui()->CoinUi->SetActive(true);
  EXPECT_EQ(Ui()->CoinUi->GetComponent<CoinUI>()->CoinNum->Text, "12");
}

// Whichever popup follows the win, the level's coins reach the balance once, and a balance at or near
// the largest number the store keeps stops there instead of wrapping round.
TEST_F(CoinRewardTest, EveryPopupAfterAWinCreditsTheLevelsCoinsOnceAndStopsAtTheLimit) {
  enum class Way { CoinReward, SuccScreen, SkinRewardOnABonusRow };
  const struct {
    Way way;
    int before, after;
  } cases[] = {
      {Way::CoinReward, INT_MAX, INT_MAX},
      {Way::SuccScreen, INT_MAX - 5, INT_MAX},
      {Way::SkinRewardOnABonusRow, 7, 37},
  };
  for (const auto& c : cases) {
    const int row = int(&c - cases);
    PrefStore::SetInt(AttrName::Coins, c.before);
    GamePlay* game = StartGame(1);
    ASSERT_EQ(Game::User().Coins.Value(), c.before) << row << ": a large stored balance reads back";
    game->LevelData.Bonus = c.way != Way::SuccScreen;
    game->LevelData.SkinReward = c.way == Way::SkinRewardOnABonusRow;
    game->CoinsGet = 30;
    game->GameSuccess();
    Seconds(3.05f);
    if (c.way == Way::CoinReward) {
      CoinReward* reward = Popup()->GetComponentInChildren<CoinReward>();
      ASSERT_NE(reward, nullptr) << row;
      reward->OnClickNoThank();
    } else if (c.way == Way::SuccScreen) {
      SuccScreen* succ = Popup()->GetComponentInChildren<SuccScreen>();
      ASSERT_NE(succ, nullptr) << row;
      succ->ClickNextLevel();
    } else {
      SkinReward* skin = Popup()->GetComponentInChildren<SkinReward>();
      ASSERT_NE(skin, nullptr) << row;
      skin->OnClickCancel();
    }
    Seconds(1.3f);
    EXPECT_EQ(game->CurrentLevel(), 2) << row;
    EXPECT_EQ(Game::User().Coins.Value(), c.after) << row;
    EXPECT_EQ(PrefStore::GetInt(AttrName::Coins), c.after) << row;
    Ui()->CoinUi->SetActive(true);
    EXPECT_EQ(Ui()->CoinUi->GetComponent<CoinUI>()->CoinNum->Text, std::to_string(c.after)) << row;
    TearDown();
    SetUp();
  }
}

// A fly that holds no stored coins adds each coin's share as it lands, and a balance near the limit
// stops there.
TEST_F(CoinRewardTest, AFlyOnItsOwnAddsTheAmountOnceAndStopsAtTheLimit) {
  const struct {
    int before, amount, after;
  } cases[] = {{7, 25, 32}, {INT_MAX - 5, 30, INT_MAX}};
  for (const auto& c : cases) {
    CoinReward* reward = WinBonus(StartGame(1), 1);
    ASSERT_NE(reward, nullptr);
    CoinFly* fly = reward->FlyCoins.Get();
    int ended = 0;
    fly->onCoinFlyEnd.Add([&ended] { ended++; });
    Game::User().Coins.SetValue(c.before);
    fly->FlyCoin(c.amount);
    Seconds(1.5f);
    EXPECT_EQ(ended, 1) << c.before;
    EXPECT_EQ(Game::User().Coins.Value(), c.after) << c.before;
    TearDown();
    SetUp();
  }
}

// A won level whose popup has no template still gives its coins, stored with the passed level, says
// which template is missing, and lets play go on.
TEST_F(CoinRewardTest, AWinPopupWithoutItsTemplateStillCreditsTheCoins) {
  const struct {
    bool bonus;
    int group;
    Ref<SceneObject> UIManager::*templ;
    const char* name;
  } cases[] = {
      {true, 1, &UIManager::CoinRewardPrefab, "CoinRewardPrefab"},
      {false, 0, &UIManager::SuccScreenPrefab, "SuccScreenPrefab"},
      {false, 1, &UIManager::SuccScreenOldPrefab, "SuccScreenOldPrefab"},
  };
  for (const auto& c : cases) {
    GamePlay* game = StartGame(c.group);
    Game::User().Coins.SetValue(7);
    Ui()->*c.templ = nullptr;
    Log::ClearCaptured();
    game->LevelData.Bonus = c.bonus;
    game->CoinsGet = 30;
    game->GameSuccess();
    Seconds(3.05f);
    EXPECT_EQ(PrefStore::GetInt(AttrName::Coins), 37) << c.name;
    EXPECT_EQ(PrefStore::GetInt(AttrName::LevelNum), 2) << c.name;
    EXPECT_EQ(Log::CapturedCount(LogLevel::Error), 1) << c.name;
    EXPECT_TRUE(Log::CapturedContains(LogLevel::Error, c.name));
    ASSERT_EQ(Popup()->ChildCount(), 1) << c.name << ": a way on";
    Popup()->Children()[0]->GetComponent<TouchMask>()->OnClick.Invoke();
    Seconds(0.5f);
    EXPECT_EQ(game->CurrentLevel(), 2) << c.name;
    EXPECT_EQ(Game::User().Coins.Value(), 37) << c.name << ": credited once";
    TearDown();
    SetUp();
  }
}

TEST(CoinRewardBinaryTest, DecliningTheCoinRewardStoresTheCoinsOnce) {
  DouseRun run = PlayDouseStore(
      "frames 2\nmark bonus 30\nhint\nwaitwin 10\nwait 3.1\n"
      "expect screens.0.class == \"CoinReward\"\n"
      "wait 2.1\nclick OnClickNoThank\nwait 1.3\n"
      "expect CurrentLevel == 2\nexpect coins.balance == 34\nwait 1\n",
      {{"ABLevel", 1}, {"Coins", 4}});
  ASSERT_EQ(run.rc, 0) << run.err;
  EXPECT_EQ(run.ints["Coins"], 34);
  EXPECT_EQ(run.ints["LevelNum"], 2);
  EXPECT_TRUE(HasLine(run, R"("p1":"mcoin_get","p2":"no","p3":"1")"));
}

// The coins of a won bonus level are the player's once the popup is up: a run killed on it keeps them,
// and the next run (at the next level, with no popup) does not give them again.
TEST(CoinRewardBinaryTest, ARunKilledOnTheCoinRewardKeepsItsCoinsOnce) {
  ScratchDir dir;
  const std::string data = dir.File("data");
  PrefStore::Open(data);
  PrefStore::SetInt(AttrName::ABLevel, 1);
  PrefStore::SetInt(AttrName::Coins, 4);
  PrefStore::Close();
  PrefStore::OpenInMemory();
  dir.Write("s.txt", "frames 2\nmark bonus 30\nhint\nwaitwin 10\nwait 3.1\nframes 100000\n");
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (!freopen("/dev/null", "w", stderr)) _exit(126);
    execl(DOUSE_BINARY, DOUSE_BINARY, "--headless", "--data-dir", data.c_str(), "--script", dir.File("s.txt").c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  // The popup is up once the passed level is stored.
  bool passed = false;
  for (int i = 0; i < 20000 && !passed; i++) {
    PrefStore::Open(data);
    passed = PrefStore::GetInt(AttrName::LevelNum, 1) == 2;
    PrefStore::Close();
    PrefStore::OpenInMemory();
    if (!passed) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // on the popup, no button pressed
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(passed) << "the level was not passed";
  ASSERT_TRUE(WIFSIGNALED(status));
  PrefStore::Open(data);
  EXPECT_EQ(PrefStore::GetInt(AttrName::Coins, -1), 34);
  EXPECT_EQ(PrefStore::GetInt(AttrName::LevelNum, -1), 2);
  PrefStore::Close();

  dir.Write("again.txt", "frames 3\nexpect CurrentLevel == 2\nexpect coins.balance == 34\n");
  std::string cmd = std::string(DOUSE_BINARY) + " --headless --data-dir " + data + " --script " + dir.File("again.txt") +
                    " 2>" + dir.File("err.txt") + " >/dev/null";
  int rc = std::system(cmd.c_str());
  EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << dir.Read("err.txt");
  PrefStore::Open(data);
  EXPECT_EQ(PrefStore::GetInt(AttrName::Coins, -1), 34);
  PrefStore::Close();
  PrefStore::OpenInMemory();
}

}  // namespace
