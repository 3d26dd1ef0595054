// The player profile. Every value is bound to its key in the preference store and written through at
// every change; there is no save step.
#pragma once
#include "framework/BoolAttrValue.h"
#include "framework/IntAttrValue.h"
#include "framework/Singleton.h"
#include "framework/StringAttrValue.h"

class User {
 public:
  IntAttrValue Keys;
  IntAttrValue Coins;
  IntAttrValue Points;
  IntAttrValue SkinRewardToPlayed;
  IntAttrValue ChestSkinPassed;
  StringAttrValue Name;
  IntAttrValue PlayCount;
  BoolAttrValue IsNoAds;
  BoolAttrValue IsNeedTutorials;
  BoolAttrValue VibratorEnable;
  BoolAttrValue SoundEnable;  // off on a fresh install
  IntAttrValue Score;
  IntAttrValue BestScore;
  IntAttrValue LastSkinRewardLevel;

 private:
  int levelNum = 1;

 public:
  // Entries into play in this run; not stored.
  int CurrentPlayCount = 0;

  // Loads (and writes back) every value; a second call reloads everything from the store.
  void Init();

  // The stored level number, 1-based. Reading never touches the store; writing stores it at once.
  int LevelNum() const { return levelNum; }
  void SetLevelNum(int v);

  // How many profiles were built in this process (one per run in the game).
  static int ConstructedCount() { return s_constructed; }

 private:
  friend class Singleton<User>;
  User();
  static inline int s_constructed = 0;
};
