// The popup for a lost level: how far the player got (or the score), a restart (after an interstitial
// when the pacing allows one), and a revive mode with a five-second count-down during which a revive
// button and, after two seconds, a decline button are offered.
#pragma once
#include <vector>

#include "framework/UISingletonScreen.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

class ProgressUI;
class ResultScoreUI;
class SceneObject;
class UiImage;
class UiText;

class FailScreen : public UISingletonScreen<FailScreen> {
 public:
  static constexpr float kCountdown = 5;       // seconds of game time
  static constexpr float kNoThanksAfter = 2;   // the decline button shows after this

  Ref<ProgressUI> Progress;
  std::vector<Ref<ResultScoreUI>> ResultScoreUi;
  Ref<SceneObject> ArriveUI;
  Ref<SceneObject> NoArriveUI;
  bool IsArrive = false;  // the score layout (true) or the progress layout (false)
  Ref<SceneObject> BtnRestart;
  Ref<SceneObject> NetworkFail;
  Ref<SceneObject> BtnRevive;
  Ref<SceneObject> BtnNoThanks;
  Ref<SceneObject> NodeScore;
  Ref<SceneObject> NodeProgress;
  Ref<SceneObject> NodeCountdown;
  Ref<UiText> CountdownText;
  Ref<UiImage> CountdownProgress;

  // The layout is set up as the screen is made, so its first frame already shows it.
  void Awake() override;

  // The plain mode (restart only) or the revive mode with its count-down.
  void Show(bool canRevive);
  void ClickRestart();
  void ClickNoThanks();
  // The revive button: a rewarded video, then play goes on on the same level; a video that was not
  // watched to its end restarts the level.
  void ClickVideoRevive();
  // Whether a revive can be offered now: ads are on and a rewarded video is ready for it.
  static bool CanRevive();
  void Restart(bool needAds);
  bool CountdownRunning() const;

 private:
  void Open();
  void StopCountdown();
  Routine Countdown();
  // The revive that plays on without rebuilding the level, and the restart when a revive could not be had.
  Routine ReviveSequence();
  Routine ReviveFailSequence();

  RoutineId m_countdown;
};
