/*
 * Checks that the player's profile lives in the key-value store and that a game service, once
 * made, stays the same object. The profile tests write through User and read through PrefStore, or
 * the other way round, so a wrong key or a missed write shows up. GameTest then swaps and destroys
 * what the Singleton holder keeps while Game must go on returning its first User.
 */
#include <gtest/gtest.h>

#include <climits>

#include "GameFixture.h"
#include "data/AttrName.h"

namespace {

class UserTest : public GameFixture {};

TEST_F(UserTest, FreshInstallDefaultsAndEveryProfileKeyStored) {
  User& u = Game::User();
  EXPECT_EQ(u.LevelNum(), 1);
  EXPECT_EQ(u.Coins.Value(), 0);
  EXPECT_FALSE(u.SoundEnable.Value());
  EXPECT_TRUE(u.VibratorEnable.Value());
  EXPECT_TRUE(u.IsNeedTutorials.Value());
  EXPECT_FALSE(u.IsNoAds.Value());
  EXPECT_EQ(u.BestScore.Value(), 0);
  EXPECT_EQ(u.SkinRewardToPlayed.Value(), -1);
  EXPECT_EQ(u.ChestSkinPassed.Value(), 100);
  EXPECT_EQ(u.Name.Value(), "");
  // The defaults have to be written, not just returned: a key that was never stored fails here
  // even if its getter answers correctly.
  for (int i = 0; i < kProfileKeyCount; i++) EXPECT_TRUE(PrefStore::HasKey(std::string(kStorageKeys[i].Key))) << kStorageKeys[i].Key;
  EXPECT_EQ(PrefStore::GetString(AttrName::UserName, "<absent>"), "");
  // The fallback -1 differs from the expected 0, so an absent key cannot pass for a stored false.
  EXPECT_EQ(PrefStore::GetInt(AttrName::SoundEnable, -1), 0);
}

TEST_F(UserTest, ValuesSurviveARestartOfARealStore) {
  ScratchDir dir;
  PrefStore::Open(dir.Dir());
  {
    User& u = Game::User();
    u.Coins.SetValue(250);
    u.SoundEnable.SetValue(true);
    u.Name.SetValue("Ada");
    u.SetLevelNum(7);
  }
  // Closing the store and resetting the game between two opens of one directory plays the restart;
  // dir has to outlive both opens.
  PrefStore::Close();
  ResetGame();

  PrefStore::Open(dir.Dir());
  User& u = Game::User();
  EXPECT_EQ(u.Coins.Value(), 250);
  EXPECT_TRUE(u.SoundEnable.Value());
  EXPECT_TRUE(u.VibratorEnable.Value());
  EXPECT_EQ(u.Name.Value(), "Ada");
  EXPECT_EQ(u.LevelNum(), 7);
  PrefStore::Close();
}

TEST_F(UserTest, LevelNumIsStoredAtOnceAndReadFromMemory) {
  User& u = Game::User();
  u.SetLevelNum(12);
  EXPECT_EQ(PrefStore::GetInt(AttrName::LevelNum), 12);
  PrefStore::SetInt(AttrName::LevelNum, 3);  // written from outside: memory wins until the next Init
  EXPECT_EQ(u.LevelNum(), 12);
  u.Init();
  EXPECT_EQ(u.LevelNum(), 3);
}

TEST_F(UserTest, AStoredLevelBelowOneStartsAtTheFirstLevelAndKeepsTheRest) {
  // INT_MIN is the value on which arithmetic such as stored - 1 would overflow.
  for (int stored : {0, -4, INT_MIN}) {
    SCOPED_TRACE(stored);
    PrefStore::SetInt(AttrName::LevelNum, stored);
    PrefStore::SetInt(AttrName::Coins, 75);
    User& u = Game::User();
    u.Init();
    EXPECT_EQ(u.LevelNum(), 1);
    EXPECT_EQ(PrefStore::GetInt(AttrName::LevelNum), 1);
    EXPECT_EQ(u.Coins.Value(), 75);
    EXPECT_TRUE(Log::CapturedContains(LogLevel::Warning, "LevelNum " + std::to_string(stored) + " is below 1"));
  }
}

class GameTest : public GameFixture {};

TEST_F(GameTest, EachServiceIsMadeOnceAndKeptWhateverTheHolderDoes) {
  EXPECT_EQ(Singleton<User>::Instance(), nullptr);
  // Compared as a difference, since earlier tests in the same process may have made users too.
  const int before = User::ConstructedCount();
  User* first = &Game::User();
  EXPECT_EQ(&Game::User(), first);
  EXPECT_EQ(User::ConstructedCount(), before + 1);
  EXPECT_EQ(Singleton<User>::Instance(), first);

  Singleton<User>::Create();
  EXPECT_NE(Singleton<User>::Instance(), first);
  EXPECT_EQ(&Game::User(), first);
  Singleton<User>::Destroy();
  EXPECT_EQ(Singleton<User>::Instance(), nullptr);
  EXPECT_EQ(&Game::User(), first);
  first->Coins.SetValue(3);  // still alive
  EXPECT_EQ(&Game::EventManager(), &Game::EventManager());
  EXPECT_EQ(&Game::LevelManager(), &Game::LevelManager());
}

TEST_F(GameTest, DumpShowsTheStoredCoinsAndLevel) {
  Game::User().Coins.SetValue(40);
  Game::User().SetLevelNum(5);
  nlohmann::json j = Engine::Get().Dump();
  EXPECT_EQ(j["Coins"], 40);
  EXPECT_EQ(j["LevelNum"], 5);
}

}  // namespace
