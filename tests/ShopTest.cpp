/*
 * Checks the car shop from two sides: its prices, pages, roulette and selection in process, and
 * whole purchases in the built game. The in-process tests start a level, open the shop and press
 * its buttons through their click events. The binary tests seed a preference store, run the game
 * on a script and read back what it stored. PrefStore is shared static state, so code that opens a
 * directory must close it and return to the in-memory store before going on.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "PlayDouseStore.h"
#include "ScreensFixture.h"
#include "economy/CarSkinItemUI.h"
#include "economy/CoinUI.h"
#include "economy/ShopScreen.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace {

class ShopTest : public ScreensFixture {
 protected:
  // Starts the level and opens the shop in one go. A test that must change coins or ownership
  // between the two calls StartGame and OpenShop itself.
  ShopScreen* Open(int group = 1) {
    StartGame(group);
    return OpenShop();
  }
  ShopScreen* OpenShop() {
    Ui()->ShowShopScreen();
    Frames(1);
    return Ui()->Top->GetComponentInChildren<ShopScreen>();
  }
  // Gives the button of the page shown at the time of the call, so it has to be fetched again
  // after the page changes.
  static Button* Buy(ShopScreen* shop) { return shop->BtnBuys[size_t(shop->CurrentPage())].Get(); }
  // Unlocks the rest of the first page. The argument is an index into SkinList, not a skin id: 5
  // keeps the car with id 6 locked. Index 0 is skipped because the starter car is already owned.
  static void OwnAllBut(int keepLocked) {
    SkinManager& skins = Game::SkinManager();
    for (size_t i = 1; i < 9; i++)
      if (int(i) != keepLocked) skins.UnlockSkin(skins.SkinList[i].SkinId);
  }
};

TEST_F(ShopTest, AFreshProfileOpensOnTheFirstPageWithTheStarterCarSelected) {
  ShopScreen* shop = Open();
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->CurrentPage(), 0);
  ASSERT_EQ(shop->Tiles(0).size(), 9u);
  ASSERT_EQ(shop->Tiles(1).size(), 9u);
  EXPECT_TRUE(shop->Tiles(0)[0]->IsSelected());
  EXPECT_EQ(shop->Tiles(0)[0]->Icon->SpriteName, "car_icon_0");
  EXPECT_EQ(shop->Tiles(0)[1]->Icon->SpriteName, "car_icon_locked");
  EXPECT_EQ(shop->CurrentBuyCost(), shop->Page1Costs[0]);
  EXPECT_EQ(shop->BtnBuyCostTexts[0]->Text, std::to_string(shop->Page1Costs[0]));
  EXPECT_TRUE(shop->BtnBuys[0]->Object()->ActiveSelf());
  EXPECT_FALSE(shop->BtnBuys[1]->Object()->ActiveSelf());
  EXPECT_FALSE(Buy(shop)->IsInteractable()) << "0 coins do not cover the price";
  EXPECT_FALSE(shop->BtnLastPage->ActiveSelf());
  EXPECT_TRUE(shop->BtnNextPage->ActiveSelf());
}

TEST_F(ShopTest, WithTheSelectedCarOnThePageTwoTheShopOpensThere) {
  // Stored before the level starts, so the shop finds it on opening. Ids count from 1 and a page
  // holds 9 tiles, so id 12 is index 11, the third tile of the second page.
  PrefStore::SetInt(AttrName::CurrentSkinId, 12);
  ShopScreen* shop = Open();
  EXPECT_EQ(shop->CurrentPage(), 1);
  EXPECT_TRUE(shop->BtnLastPage->ActiveSelf());
  EXPECT_FALSE(shop->BtnNextPage->ActiveSelf());
  EXPECT_EQ(shop->PagePoints[1]->Color, shop->PointOnColor);
  EXPECT_EQ(shop->PagePoints[0]->Color, shop->PointOffColor);
  EXPECT_TRUE(shop->BtnBuys[1]->Object()->ActiveSelf());
}

TEST_F(ShopTest, ThePriceClimbsWithEachPurchaseAndHoldsAtTheNinthEntry) {
  ShopScreen* shop = Open();
  // The purchase count is the index into the price list, held within 0 to 8. Counts of 9 and 40
  // both give entry 8 and -3 gives entry 0, so a stored count out of range still reads a valid
  // price.
  const struct {
    int count, index;
  } cases[] = {{0, 0}, {1, 1}, {8, 8}, {9, 8}, {40, 8}, {-3, 0}};
  for (const auto& c : cases) {
    shop->Page1BuyCount.SetValue(c.count);
    shop->Page2BuyCount.SetValue(c.count);
    EXPECT_EQ(shop->PriceOf(0), shop->Page1Costs[size_t(c.index)]) << c.count;
    EXPECT_EQ(shop->PriceOf(1), shop->Page2Costs[size_t(c.index)]) << c.count;
  }
}

TEST_F(ShopTest, TheRouletteNeverRepeatsATileAndAwardsTheOneHighlightedLast) {
  Game::User().Coins.SetValue(1000);
  ShopScreen* shop = Open();
  ASSERT_TRUE(Buy(shop)->IsInteractable());
  Buy(shop)->OnClick.Invoke();
  // Paid, counted and owned at the press.
  EXPECT_EQ(Game::User().Coins.Value(), 900);
  EXPECT_EQ(shop->Page1BuyCount.Value(), 1);
  ASSERT_EQ(Game::SkinManager().UnlockedSkin.Value().size(), 1u);
  // The winner is already fixed and owned at the press. The roulette that follows only has to end
  // on it.
  int won = Game::SkinManager().UnlockedSkin.Value()[0];
  std::vector<int> lit;
  // The cap of 2000 highlights ends a roulette that would keep hopping from tile to tile.
  while (shop->IsRandoming() && lit.size() < 2000) {
    Frames(1);
    // A tile is noted only when it differs from the last one noted, so a highlight held over
    // several frames counts once. A step that lit the same tile again would go unnoted and leave
    // the list too short for the size check below.
    for (auto& tile : shop->Tiles(0))
      if (tile->IsRandoming() && (lit.empty() || lit.back() != tile->Data->SkinId)) lit.push_back(tile->Data->SkinId);
  }
  EXPECT_FALSE(shop->IsRandoming());
  ASSERT_EQ(lit.size(), size_t(shop->RandomTurnCount + 1)) << "one highlight a step, never the same twice running";
  EXPECT_EQ(lit.back(), won);
  EXPECT_EQ(Game::SkinManager().CurrentSkinId.Value(), won);
  // Ids count from 1 and tiles from 0, so the car with id 4 is tile 3.
  CarSkinItemUI* tile = shop->Tiles(0)[size_t(won - 1)].Get();
  EXPECT_TRUE(tile->IsSelected());
  EXPECT_FALSE(tile->IsRandoming());
  EXPECT_EQ(tile->Icon->SpriteName, tile->Data->Icon);
  EXPECT_EQ(shop->CurrentBuyCost(), shop->Page1Costs[1]);
}

TEST_F(ShopTest, WithOneLockedCarLeftThePurchaseUnlocksItAtOnceAndTheButtonGoes) {
  StartGame(1);
  // Index 5 stays locked, which is the car with id 6.
  OwnAllBut(5);
  Game::User().Coins.SetValue(5000);
  ShopScreen* shop = OpenShop();
  Buy(shop)->OnClick.Invoke();
  EXPECT_TRUE(shop->Tiles(0)[5]->IsRandoming());
  // The two waits bracket the award: the car is not yet selected 0.15 s after the press and is
  // selected by 0.25 s.
  Seconds(0.15f);
  EXPECT_NE(Game::SkinManager().CurrentSkinId.Value(), 6);
  Seconds(0.1f);
  EXPECT_EQ(Game::SkinManager().CurrentSkinId.Value(), 6);
  Frames(2);
  EXPECT_FALSE(shop->IsRandoming());
  EXPECT_FALSE(shop->BtnBuys[0]->Object()->ActiveSelf()) << "every car of the page is owned";
  EXPECT_FALSE(shop->TouchMask->ActiveSelf());
}

TEST_F(ShopTest, OnlyAnOwnedCarThatIsNotSelectedCanBeSelected) {
  StartGame(1);
  // Id 3 is tile 2, the only owned car besides the starter.
  Game::SkinManager().UnlockSkin(3);
  ShopScreen* shop = OpenShop();
  auto& tiles = shop->Tiles(0);
  tiles[1]->OnClick();  // locked
  tiles[0]->OnClick();  // already selected
  EXPECT_EQ(Game::SkinManager().CurrentSkinId.Value(), 1);
  // No sequence means that neither press above started a car change.
  EXPECT_EQ(shop->ChangeCarSequence(), nullptr);
  tiles[2]->OnClick();
  EXPECT_EQ(Game::SkinManager().CurrentSkinId.Value(), 3);
  EXPECT_TRUE(tiles[2]->IsSelected());
  EXPECT_FALSE(tiles[0]->IsSelected());
  ASSERT_NE(shop->ChangeCarSequence(), nullptr);
  // The camera pans out, the car changes, and the new one drives in.
  Seconds(0.5f);
  // The sequence has to clear itself when it ends, since the null checks here take it as the sign
  // of a running change.
  EXPECT_EQ(shop->ChangeCarSequence(), nullptr);
  // One child proves that the old car was removed and not left beside the new one. Template names
  // count from 0, so id 3 is car_2.
  ASSERT_EQ(shop->CarRoot->ChildCount(), 1);
  EXPECT_EQ(shop->CarRoot->Children()[0]->Name(), "car_2");
}

// The buy button offers what the counter shows: coins a popup has stored but not yet shown do not pay,
// and once they show (here as the next level starts) the button takes them at once.
TEST_F(ShopTest, TheBuyButtonAgreesWithTheCounterWhileAPopupHoldsCoins) {
  GamePlay* game = StartGame(1);
  Game::User().Coins.SetValue(50);
  game->CoinsGet = 80;
  game->GameSuccess();
  // Long enough for the success screen to open and store the coins: 50 + 80 = 130.
  Seconds(3.05f);
  ASSERT_EQ(Game::User().Coins.Value(), 130) << "the success screen stored the level's coins";
  ShopScreen* shop = OpenShop();
  ASSERT_NE(shop, nullptr);
  CoinUI* counter = shop->Object()->GetComponentInChildren<CoinUI>();
  ASSERT_NE(counter, nullptr);
  // The price lies between the 50 coins shown and the 130 stored, so the button's state tells
  // which of the two balances it goes by.
  ASSERT_EQ(shop->CurrentBuyCost(), 100);
  EXPECT_EQ(counter->CoinNum->Text, "50");
  EXPECT_FALSE(Buy(shop)->IsInteractable());
  game->NextLevel();
  Frames(2);
  EXPECT_EQ(counter->CoinNum->Text, "130");
  EXPECT_TRUE(Buy(shop)->IsInteractable());
}

// A purchase pays and unlocks in one commit: a run killed at any moment after the press has both or
// neither.
// What a run left in its store about the purchase.
struct Purchase {
  int coins, count;
  std::string owned;
  // The store as it was seeded: 1000 coins, nothing counted and nothing owned.
  bool None() const { return coins == 1000 && count == 0 && owned.empty(); }
  // 900 is the seeded 1000 less the first price of 100. Owned ids are joined with '|', so a text
  // without one names a single car.
  bool Whole() const { return coins == 900 && count == 1 && !owned.empty() && owned.find('|') == std::string::npos; }
};

// Reads the run's store and then returns to the in-memory one, so later code does not write into
// the run's directory. A missing coins key reads as -1, which is neither None nor Whole.
Purchase ReadPurchase(const std::string& dataDir) {
  PrefStore::Open(dataDir);
  Purchase p{PrefStore::GetInt(AttrName::Coins, -1), PrefStore::GetInt(AttrName::Page1BuyCount, 0),
             PrefStore::GetString(AttrName::UnlockedSkin, "")};
  PrefStore::Close();
  PrefStore::OpenInMemory();
  return p;
}

TEST(ShopBinaryTest, AKilledRunKeepsThePurchaseWholeOrNotAtAll) {
  // Killed as the scene comes up (before or about the press), and once the purchase shows in the store
  // (during the roulette, before its award, and after).
  const struct {
    bool afterPurchase;
    int delayMs;
  } cases[] = {{false, 0}, {false, 2}, {false, 5}, {false, 10}, {true, 0}, {true, 20}, {true, 150}, {true, 1500}};
  for (const auto& c : cases) {
    ScratchDir dir;
    std::string data = dir.File("data");
    PrefStore::Open(data);
    PrefStore::SetInt(AttrName::ABLevel, 1);
    PrefStore::SetInt(AttrName::Coins, 1000);
    // Closed before the fork, so the child finds the seeded values on disk and the parent does not
    // hold the store open beside it.
    PrefStore::Close();
    PrefStore::OpenInMemory();
    // The long tail of frames keeps the run busy after the purchase, so that the kill and not the
    // end of the script stops it.
    dir.Write("s.txt", "frames 2\nclick OnClickSkin\nframes 2\nclick OnClick100Buy\nframes 100000\n");
    pid_t pid = fork();
    // The child leaves with _exit, which skips the exit handlers and buffered output it inherited
    // from the test process. It gets there only if the redirect or the exec fails.
    if (pid == 0) {
      if (!freopen("/dev/null", "w", stderr)) _exit(126);
      // The closing null is cast because a variadic call needs a real pointer as its end mark, and
      // a bare 0 would be passed as an int.
      execl(DOUSE_BINARY, DOUSE_BINARY, "--headless", "--data-dir", data.c_str(), "--script", dir.File("s.txt").c_str(),
            static_cast<char*>(nullptr));
      _exit(127);
    }
    // The scene is up once the profile has stored its keys; the purchase once its count is stored.
    for (int i = 0; i < 5000; i++) {
      PrefStore::Open(data);
      bool ready = c.afterPurchase ? PrefStore::GetInt(AttrName::Page1BuyCount, 0) > 0 : PrefStore::HasKey(AttrName::LevelNum);
      PrefStore::Close();
      PrefStore::OpenInMemory();
      if (ready) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(c.delayMs));
    // SIGKILL cannot be caught, so the run gets no chance to save or tidy up on its way out.
    kill(pid, SIGKILL);
    int status = 0;
    // Reaps the child and makes sure it is gone before its store is read.
    waitpid(pid, &status, 0);
    Purchase p = ReadPurchase(data);
    // Once the count has been seen in the store, an untouched profile is no longer acceptable.
    // Before that the press may or may not have happened, so either state passes.
    if (c.afterPurchase) EXPECT_TRUE(p.Whole()) << c.delayMs << " ms after the purchase";
    else EXPECT_TRUE(p.None() || p.Whole()) << c.delayMs << " ms after the start";
    if (!p.None() && !p.Whole())
      ADD_FAILURE() << "coins " << p.coins << ", count " << p.count << ", owned '" << p.owned << "'";
  }
}

TEST(ShopBinaryTest, TheShopIsDrivenThroughItsButtons) {
  // 250 coins pay the first price of 100 and leave 150, with which the second page's button is
  // expected to be off.
  DouseRun run = PlayDouseStore(
      "frames 2\nclick OnClickSkin\nwait 0.5\nexpect shop.open == true\nexpect shop.page == 0\n"
      "expect shop.buyInteractable == true\nclick OnClick100Buy\nframes 2\nexpect shop.roulette == true\n"
      "wait 5\nexpect shop.roulette == false\nexpect shop.buyCounts.0 == 1\n"
      "click OnClickNextPage\nwait 0.5\nexpect shop.page == 1\nexpect shop.buyInteractable == false\n"
      "click ClosePanel\nframes 2\nexpect shop.open == false\n",
      {{"ABLevel", 0}, {"Coins", 250}});
  ASSERT_EQ(run.rc, 0) << run.err;
  EXPECT_EQ(run.ints["Coins"], 150);
  EXPECT_EQ(run.ints["Page1BuyCount"], 1);
  // After a single purchase the owned text is one id, so it converts whole and must match the
  // selected car.
  EXPECT_EQ(run.ints["CurrentSkinId"], std::stoi(run.texts["UnlockedSkin"]));
  EXPECT_TRUE(HasLine(run, R"("kind":"design","id":"homepage:shop")"));
  EXPECT_TRUE(HasLine(run, R"("flow":"sink","currency":"gold","amount":100.0,"itemType":"skin")"));
}

}  // namespace
