// The one component through which the game reports to the analytics service and reads its remote
// switches. It holds the game's whole event vocabulary and the player's A/B group.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "ads/ABTest.h"
#include "platform/Component.h"

class GAWrapper : public Component {
 public:
  static GAWrapper* Instance();
  // Start-up has finished; the ad configuration checks it before it sends events.
  static bool Inited() { return s_inited; }

  ABTest ABLevel;

  void Awake() override;
  void OnDestroy() override;
  // The platform tells of the application going to the background (true) and back (false): the
  // running rewarded-video timer pauses and resumes with it.
  void OnApplicationPause(bool paused) override;

  static void onCommandCenterUpdate();

  // Remote values, asked of the service at every read.
  static int GetRemoteInt(const std::string& key, int defaultValue);
  static std::string GetRemoteString(const std::string& key, const std::string& defaultValue);
  static bool ShowAd() { return GetRemoteInt("show_ad", 1) != 0; }
  static int InterstitialRuler() { return GetRemoteInt("in_ruler", 0); }
  static int InterstitialStartLevel() { return GetRemoteInt("in_startlv", 3); }
  static int InterstitialInterval() { return GetRemoteInt("in_interval", 25); }
  static int InterstitialLevel() { return GetRemoteInt("in_played", 1); }
  static bool IsShowUIBanner() { return GetRemoteInt("banner", 0) == 1; }
  static bool LevelItem() { return GetRemoteInt("fct", 0) == 1; }
  static int InterstitialOrderRuler() { return GetRemoteInt("in_order", 0); }
  static int ParkingPopStartLevel() { return GetRemoteInt("parking_lv", 1); }
  static int DoubleRewardStartLevel() { return GetRemoteInt("d_rw_lv", 1); }
  // Coins are on in A/B group C.
  static bool EnableCoin();

  // Rewarded-video timers (the Google ad adapter).
  void StartRewardTimer(const std::string& adid);
  // Elapsed milliseconds, sent as the duration of the rewarded-video show event.
  int64_t StopRewardTimer(const std::string& adid);
  const std::optional<std::string>& CurrentRewardedVideoPlacement() const { return currentRewardedVideoPlacement; }

  // Design events.
  void DE_Enter();
  void DE_Sound();
  void DE_Vibrate();
  void DE_Shop();
  void DE_ShopRandom();
  void DE_ShopSelect(int id);
  void DE_PushEnter();
  void HomePageGamePageLevelRepeatDead(int level, int dead);
  void OnUserEnterMainPageClickButtonDesignEvent();

  // Progression events.
  void OnProgressionStart(int levelNumber);
  void OnProgressionComplete(int levelNumber);
  void OnProgressionFailScore(int levelNumber);
  void OnProgressionClickNextLevel(int levelNumber);
  void PE_ResetClickCount(int level, int count);
  void PE_ResetClick(int level);
  void PE_HintClick(int level);
  void PE_SkipClick(int level);
  void PE_PutFireVideo(int level);
  void PE_PutFire(int level);
  void PE_ClickCoinRewardVideo(int level, bool b);
  void PE_ClickHouseRewardVideo(int level, bool b);
  void PE_SKinRewardGet(int level);
  void PE_SuccessPageInterstitialOnClickNext(int level);
  void PE_FailPageInterstitialOnClickRestart(int level);
  void PE_VideoReviveClick(bool b, int level);
  void PE_VideoRevive(int level);
  void PE_UndoClick(int level);
  void PE_SkinRewardClick(bool b, int level);
  void PE_CoinReviveClick(bool b, int level);
  void PE_CoinReive(int level);
  void PE_DoubleCoinClick(bool b, int level);
  void PE_DoubleCoinGet(int level);
  void PE_TreasureClick(bool b, int level);
  void PE_TreasureGet(int level);
  void PE_ParkClick(int level);
  void PE_GoldClick(int level, bool click);
  void PE_Skip(int level);
  void PE_ReviveTimeClick(bool b, int level);
  void PE_ReviveTime(int level);
  void PE_ChallengeFail(int level, bool isTimeout);

  // Resource events.
  void RE_ShopBuySkin(int skinid, int cost);
  void RE_VideoSkin();
  void RE_VideRevive();
  void RE_TimeRevive();
  void RE_CoinRevive();
  void RE_VideoDoubleCoin();
  void RE_VideoTwoKey();
  void RE_ShopVideoSkin();
  void RE_VideoSkip();
  // Purchases are not reported: both send nothing.
  void NewBusinessEvent(const std::string& currency, int amount, const std::string& itemType,
                        const std::string& productId, const std::string& cartType, const std::string& receipt);
  void NewBusinessEvent(const std::string& currency, int amount, const std::string& itemType,
                        const std::string& productId, const std::string& cartType, const std::string& receipt,
                        const std::string& signature);

  // Forgets the class-wide start-up flag (tests).
  static void ResetForTests() { s_inited = false; }

 private:
  void InitABTest();

  std::optional<std::string> currentRewardedVideoPlacement;
  static inline bool s_inited = false;
};
