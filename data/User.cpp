#include "data/User.h"

#include "data/AttrName.h"
#include "platform/Log.h"
#include "platform/PrefStore.h"

User::User()
    : Keys(AttrName::Keys, 0),
      Coins(AttrName::Coins, 0),
      Points(AttrName::Points, 0),
      SkinRewardToPlayed(AttrName::SkinRewardToPlayed, -1),
      ChestSkinPassed(AttrName::ChestSkinPassed, 100),
      Name(AttrName::UserName, ""),
      PlayCount(AttrName::PlayCount, 0),
      IsNoAds(AttrName::NoAds, false),
      IsNeedTutorials(AttrName::IsNeedTutorials, true),
      VibratorEnable(AttrName::VibratorEnable, true),
      SoundEnable(AttrName::SoundEnable, false),
      Score(AttrName::Score, 0),
      BestScore(AttrName::BestScore, 0),
      LastSkinRewardLevel(AttrName::LastSkinRewardLevel, 0) {
  s_constructed++;
  Init();
}

void User::Init() {
  Keys.Init();
  Coins.Init();
  Points.Init();
  SkinRewardToPlayed.Init();
  ChestSkinPassed.Init();
  Name.Init();
  PlayCount.Init();
  IsNoAds.Init();
  LastSkinRewardLevel.Init();
  Score.Init();
  BestScore.Init();
  IsNeedTutorials.Init();
  VibratorEnable.Init();
  SoundEnable.Init();
  // Levels count from 1. A number below that (written from outside the game) means a player who has not
  // passed the first level: play starts there, and nothing else of the profile changes.
  int level = PrefStore::GetInt(AttrName::LevelNum, 1);
  if (level < 1) {
    Log::Warning(std::string("User: the stored ") + AttrName::LevelNum + " " + std::to_string(level) +
                 " is below 1; play starts at level 1");
    level = 1;
  }
  SetLevelNum(level);
}

void User::SetLevelNum(int v) {
  levelNum = v;
  PrefStore::SetInt(AttrName::LevelNum, levelNum);
}
