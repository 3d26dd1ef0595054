#include <string>

#include "PlayDouseStore.h"
#include "ScreensFixture.h"
#include "economy/CoinFly.h"
#include "economy/CoinReward.h"
#include "economy/CoinUI.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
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

TEST_F(CoinRewardTest, DecliningCreditsTheCoinsOnceRightAfterTheNextLevelStarts) {
  GamePlay* game = StartGame(1);
  Game::User().Coins.SetValue(7);
  CoinReward* reward = WinBonus(game, 30);
  ASSERT_NE(reward, nullptr);
  EXPECT_EQ(reward->Num->Text, "30");
  EXPECT_FALSE(NoThankUsable(reward)) << "hidden for the first 2 s";
  Seconds(1.0f);
  EXPECT_FALSE(NoThankUsable(reward));
  Seconds(1.05f);
  ASSERT_TRUE(NoThankUsable(reward));
  // With no ad mediator the video button stays off; declining is the way on.
  EXPECT_FALSE(reward->BtnGet->IsInteractable());
  reward->BtnNoThank->GetComponent<Button>()->OnClick.Invoke();
  Seconds(1.0f);
  EXPECT_EQ(Game::User().Coins.Value(), 7);
  EXPECT_EQ(game->CurrentLevel(), 1);
  Seconds(0.15f);
  EXPECT_EQ(game->CurrentLevel(), 2);
  EXPECT_EQ(Game::User().Coins.Value(), 37);
  Seconds(2);
  EXPECT_EQ(Game::User().Coins.Value(), 37) << "credited once";
}

TEST_F(CoinRewardTest, FlyingCoinsCreditTheirSharesAsTheyArriveThenEnd) {
  GamePlay* game = StartGame(1);
  CoinReward* reward = WinBonus(game, 25);
  ASSERT_NE(reward, nullptr);
  int ended = 0;
  reward->FlyCoins->onCoinFlyEnd.Add([&ended] { ended++; });
  ASSERT_NE(reward->FlyCoins->CoinUi(), nullptr) << "a private counter to fly to";
  // The doubled amount of a watched video: the popup's own fly, as its video path starts it.
  reward->FlyCoins->FlyCoin(50);
  CoinUI* counter = reward->FlyCoins->CoinUi()->GetComponent<CoinUI>();
  std::vector<int> seen{Game::User().Coins.Value()};
  bool counterFollowed = true;
  for (int i = 0; i < 120 && game->CurrentLevel() == 1; i++) {
    Frames(1);
    if (game->CurrentLevel() != 1) break;
    counterFollowed = counterFollowed && counter->CoinNum->Text == std::to_string(Game::User().Coins.Value());
    if (Game::User().Coins.Value() != seen.back()) seen.push_back(Game::User().Coins.Value());
  }
  EXPECT_EQ(seen, (std::vector<int>{0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50}));
  EXPECT_TRUE(counterFollowed);
  EXPECT_EQ(ended, 1);
  // The last coin in, the popup moves on without a second credit.
  EXPECT_EQ(game->CurrentLevel(), 2);
  Seconds(2);
  EXPECT_EQ(Game::User().Coins.Value(), 50);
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

}  // namespace
