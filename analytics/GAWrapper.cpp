/*
 * Turns game actions into calls on AnalyticsSdk and reads remote values back from it. Awake starts
 * the service, hooks the update listener and sets up the A/B group before Inited() becomes true.
 * The design, progression and resource methods hold no state between calls: they build an event
 * from their arguments and send it. The rewarded-video timer does hold state, since its placement
 * id is kept from start to stop so that application pauses can reach it.
 */
#include "analytics/GAWrapper.h"

#include "framework/ComponentSingleton.h"
#include "platform/NumberText.h"
#include "platform/Engine.h"
#include "platform/Format.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/TypeRegistry.h"
#include "platform/analytics/AnalyticsSdk.h"

DOUSE_COMPONENT(GAWrapper) {}

namespace {
// The key under which the listener is added and removed; both must use the same text.
constexpr const char* kUpdateListener = "GAWrapper.onCommandCenterUpdate";

std::string Num(int v) { return ToString(v); }

// Parts left out stay nullopt, so an event can have one, two or three levels.
void Progress(ProgressionStatus status, const std::string& p1, const std::optional<std::string>& p2 = std::nullopt,
              const std::optional<std::string>& p3 = std::nullopt) {
  AnalyticsSdk::Progression(status, p1, p2, p3);
}

// The automation dump shows the A/B group once the wrapper has drawn it.
void AddGroupDump() {
  // The flag outlives the component, so a wrapper created later does not add a second provider.
  static bool added = false;
  if (added) return;
  added = true;
  // The instance is looked up at each dump instead of being captured, so the provider holds no
  // pointer to a destroyed wrapper. Without a wrapper or a bound group, "Group" is left out.
  Engine::Get().AddDumpProvider([](nlohmann::json& j) {
    if (GAWrapper* w = GAWrapper::Instance(); w && w->ABLevel.Bound()) j["Group"] = w->ABLevel.Letter();
  });
}
}  // namespace

GAWrapper* GAWrapper::Instance() { return ComponentSingleton<GAWrapper>::Instance(); }

void GAWrapper::Awake() {
  // A duplicate stops here and touches neither the SDK, the listener nor the group.
  if (!ComponentSingleton<GAWrapper>::Claim(this, true)) return;
  AnalyticsSdk::Initialize();
  // Removing the key first keeps a repeated start from leaving two listeners under it.
  AnalyticsSdk::RemoteValuesUpdated().Remove(kUpdateListener);
  AnalyticsSdk::RemoteValuesUpdated().Add(kUpdateListener, [] { onCommandCenterUpdate(); });
  // Called once by hand, so the state at start-up is logged without waiting for an update.
  onCommandCenterUpdate();
  InitABTest();
  AddGroupDump();
  // Set last, so whoever sees Inited() true can rely on the SDK having been started and ABLevel
  // initialized.
  s_inited = true;
}

void GAWrapper::OnDestroy() {
  // Only the registered instance drops the listener; a rejected duplicate must not unhook the live
  // one. The check has to come before Release, while Instance() can still name this component.
  if (Instance() == this) AnalyticsSdk::RemoteValuesUpdated().Remove(kUpdateListener);
  ComponentSingleton<GAWrapper>::Release(this);
}

void GAWrapper::InitABTest() {
  ABLevel.Init("ABLevel");
  // Whatever is neither A nor B is reported as "level-c".
  AnalyticsSdk::SetCustomDimension01(ABLevel.A() ? "level-a" : ABLevel.B() ? "level-b" : "level-c");
}

void GAWrapper::onCommandCenterUpdate() {
  Log::Info("onCommandCenterUpdate");
  if (!AnalyticsSdk::RemoteValuesReady()) Log::Info("IsCommandCenterReady false");
}

// The default is returned in two cases: the values are not ready, or the text received is not an
// integer. With key "in_interval" and default 25, "40" gives 40 and "abc" gives 25.
int GAWrapper::GetRemoteInt(const std::string& key, int defaultValue) {
  if (!AnalyticsSdk::RemoteValuesReady()) return defaultValue;
  int v = 0;
  if (NumberText::TryParseInt32(AnalyticsSdk::RemoteValue(key, Num(defaultValue)), v)) return v;
  return defaultValue;
}

// The text is passed on unchecked, so callers must cope with whatever the service holds.
std::string GAWrapper::GetRemoteString(const std::string& key, const std::string& defaultValue) {
  if (!AnalyticsSdk::RemoteValuesReady()) return defaultValue;
  return AnalyticsSdk::RemoteValue(key, defaultValue);
}

// Without a live wrapper the answer is false, so coins stay off until it exists.
bool GAWrapper::EnableCoin() {
  GAWrapper* w = Instance();
  return w && w->ABLevel.C();
}

// One placement is remembered at a time; starting another replaces it, and pauses then reach only
// the newer timer.
void GAWrapper::StartRewardTimer(const std::string& adid) {
  currentRewardedVideoPlacement = adid;
  AnalyticsSdk::StartTimer(adid);
}

int64_t GAWrapper::StopRewardTimer(const std::string& adid) {
  int64_t elapsed = AnalyticsSdk::StopTimer(adid);
  // Forgotten once the timer has stopped, so a later pause or resume does not touch it.
  currentRewardedVideoPlacement.reset();
  return elapsed;
}

void GAWrapper::OnApplicationPause(bool paused) {
  // No rewarded video is being timed, so there is nothing to pause.
  if (!currentRewardedVideoPlacement) return;
  if (paused) AnalyticsSdk::PauseTimer(*currentRewardedVideoPlacement);
  else AnalyticsSdk::ResumeTimer(*currentRewardedVideoPlacement);
}

// Design events.
void GAWrapper::DE_Enter() { AnalyticsSdk::Design("homepage:enter"); }
void GAWrapper::DE_Sound() { AnalyticsSdk::Design("homepage:set:sound"); }
void GAWrapper::DE_Vibrate() { AnalyticsSdk::Design("homepage:set:vibrate"); }
void GAWrapper::DE_Shop() { AnalyticsSdk::Design("homepage:shop"); }
void GAWrapper::DE_ShopRandom() { AnalyticsSdk::Design("homepage:shop:random"); }
void GAWrapper::DE_ShopSelect(int id) { AnalyticsSdk::Design(Format("homepage:shop:skin_{0}", id)); }
void GAWrapper::DE_PushEnter() { AnalyticsSdk::Design("push:enter"); }
void GAWrapper::HomePageGamePageLevelRepeatDead(int level, int dead) {
  // The placeholders are numbered against the text order: level 7 with dead 2 gives "repeat_7:2".
  AnalyticsSdk::Design(Format("homePage:gamePage:repeat:repeat_{1}:{0}", dead, level));
}
void GAWrapper::OnUserEnterMainPageClickButtonDesignEvent() { AnalyticsSdk::Design("homePage: enter"); }

// Progression events.
using PS = ProgressionStatus;
// Start, complete and fail share the parts "game", "level" and the number, so a level's outcome
// can be matched to its start.
void GAWrapper::OnProgressionStart(int n) { Progress(PS::Start, "game", "level", Num(n)); }
void GAWrapper::OnProgressionComplete(int n) { Progress(PS::Complete, "game", "level", Num(n)); }
void GAWrapper::OnProgressionFailScore(int n) { Progress(PS::Fail, "game", "level", Num(n)); }
void GAWrapper::OnProgressionClickNextLevel(int n) {
  Log::Info("next level:" + Num(n));
  Progress(PS::Complete, "resultPage", "next level", Num(n));
}
// The count comes before the level here: level 12 with count 3 sends "continuePage2", "3", "12".
void GAWrapper::PE_ResetClickCount(int level, int count) { Progress(PS::Complete, "continuePage2", Num(count), Num(level)); }
void GAWrapper::PE_ResetClick(int level) { Progress(PS::Complete, "continuePage", "replay", Num(level)); }
void GAWrapper::PE_HintClick(int level) { Progress(PS::Complete, "continuePage3", "hint", Num(level)); }
void GAWrapper::PE_SkipClick(int level) { Progress(PS::Complete, "skip_get", "click", Num(level)); }
void GAWrapper::PE_PutFireVideo(int level) { Progress(PS::Complete, "put_get", "rewardVideo", Num(level)); }
void GAWrapper::PE_PutFire(int level) { Progress(PS::Complete, "continuePage4", "put", Num(level)); }
void GAWrapper::PE_ClickCoinRewardVideo(int level, bool b) {
  Progress(PS::Complete, "mcoin_get", b ? "rewardVideo" : "no", Num(level));
}
void GAWrapper::PE_ClickHouseRewardVideo(int level, bool b) {
  Progress(PS::Complete, "hous_get", b ? "rewardVideo" : "no", Num(level));
}
// Only two parts are sent, so the level takes the second place instead of the third.
void GAWrapper::PE_SKinRewardGet(int level) { Progress(PS::Complete, "SkinGet_page", Num(level)); }
void GAWrapper::PE_SuccessPageInterstitialOnClickNext(int level) {
  Progress(PS::Complete, "ReplayPage", "carry", Num(level));
}
void GAWrapper::PE_FailPageInterstitialOnClickRestart(int level) {
  Progress(PS::Fail, "ReplayPage2", "replay", Num(level));
}
// The flag comes before the level in this method, while PE_GoldClick and the coin and house
// methods take the level first; a bool and an int convert silently, so swapped arguments still
// compile.
void GAWrapper::PE_VideoReviveClick(bool b, int level) { Progress(PS::Fail, "Continue_get", b ? "video" : "no", Num(level)); }
void GAWrapper::PE_VideoRevive(int level) { Progress(PS::Fail, "ContinueGet_page", "life_video", Num(level)); }
void GAWrapper::PE_UndoClick(int level) { Progress(PS::Complete, "continuePage3", "Undo", Num(level)); }
void GAWrapper::PE_SkinRewardClick(bool b, int level) { Progress(PS::Complete, "Skin_get", b ? "use" : "no", Num(level)); }
void GAWrapper::PE_CoinReviveClick(bool b, int level) { Progress(PS::Fail, "continuePage", b ? "gold" : "no", Num(level)); }
void GAWrapper::PE_CoinReive(int level) { Progress(PS::Fail, "continuePage", "life_get", Num(level)); }
void GAWrapper::PE_DoubleCoinClick(bool b, int level) {
  Progress(PS::Complete, "resultPage", b ? "rewardVideo" : "no", Num(level));
}
void GAWrapper::PE_DoubleCoinGet(int level) { Progress(PS::Complete, "rewardVideo_page", Num(level)); }
void GAWrapper::PE_TreasureClick(bool b, int level) { Progress(PS::Complete, "treasurePage", b ? "video" : "no", Num(level)); }
void GAWrapper::PE_TreasureGet(int level) { Progress(PS::Complete, "treasureGet_page", Num(level)); }
void GAWrapper::PE_ParkClick(int level) { Progress(PS::Complete, "park_get", "click", Num(level)); }
void GAWrapper::PE_GoldClick(int level, bool click) {
  Progress(PS::Complete, "gold_get", click ? "rewardVideo" : "no", Num(level));
}
// Shares "skip_get" with PE_SkipClick; the middle part, "videoAd" or "click", tells them apart.
void GAWrapper::PE_Skip(int level) { Progress(PS::Complete, "skip_get", "videoAd", Num(level)); }
void GAWrapper::PE_ReviveTimeClick(bool b, int level) { Progress(PS::Fail, "timePage", b ? "timevideo" : "no", Num(level)); }
void GAWrapper::PE_ReviveTime(int level) { Progress(PS::Fail, "timevideo_Page", "time_video", Num(level)); }
// Sent as Fail, whereas the hint and undo events under the same "continuePage3" are sent as
// Complete.
void GAWrapper::PE_ChallengeFail(int level, bool isTimeout) {
  Progress(PS::Fail, "continuePage3", isTimeout ? "time" : "bomb", Num(level));
}

// Resource events.
using RF = ResourceFlow;
void GAWrapper::RE_ShopBuySkin(int skinid, int cost) {
  // A sink records gold spent: skin 4 for 300 sends 300 gold with the item "skin_4".
  AnalyticsSdk::Resource(RF::Sink, "gold", float(cost), "skin", Format("skin_{0}", skinid));
}
void GAWrapper::RE_VideoSkin() { AnalyticsSdk::Resource(RF::Source, "skin", 1, "Skin_get", "videoAd"); }
void GAWrapper::RE_VideRevive() { AnalyticsSdk::Resource(RF::Source, "life", 1, "Continue", "videoAd"); }
// The amount is 5 units of "time", where the other revives grant 1 "life".
void GAWrapper::RE_TimeRevive() { AnalyticsSdk::Resource(RF::Source, "time", 5, "continue", "videoAd"); }
void GAWrapper::RE_CoinRevive() { AnalyticsSdk::Resource(RF::Source, "life", 1, "continue", "gold"); }
void GAWrapper::RE_VideoDoubleCoin() { AnalyticsSdk::Resource(RF::Source, "chance", 1, "bonus_coins", "videoAd"); }
void GAWrapper::RE_VideoTwoKey() { AnalyticsSdk::Resource(RF::Source, "key", 2, "key_get", "videoAd"); }
void GAWrapper::RE_ShopVideoSkin() { AnalyticsSdk::Resource(RF::Source, "skin", 1, "skin_get", "ramdom_video"); }
void GAWrapper::RE_VideoSkip() { AnalyticsSdk::Resource(RF::Source, "skip", 1, "skip_get", "videoAd"); }

void GAWrapper::NewBusinessEvent(const std::string&, int, const std::string&, const std::string&, const std::string&,
                                 const std::string&) {}
void GAWrapper::NewBusinessEvent(const std::string&, int, const std::string&, const std::string&, const std::string&,
                                 const std::string&, const std::string&) {}
