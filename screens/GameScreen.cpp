/*
 * Puts the in-level screen's widgets in their start or finish state and passes button presses on
 * to the game. OnGameStart and OnGameFinished both clear the level's optional buttons; the first
 * also sets the retry animator's start trigger, which the second takes back. Clicks look up the
 * GamePlay, UIManager and GAWrapper singletons at the moment of the press and skip whatever isn't
 * there.
 */
#include "screens/GameScreen.h"

#include "analytics/GAWrapper.h"
#include "gameplay/GamePlay.h"
#include "gameplay/PutOutFireButton.h"
#include "gameplay/PutOutFireGuide.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/TypeRegistry.h"
#include "platform/anim/Animator.h"
#include "platform/ui/UiText.h"
#include "screens/HintButton.h"
#include "screens/SkipButton.h"
#include "screens/UIManager.h"

DOUSE_COMPONENT(GameScreen) {
  t.Field("LevelText", &GameScreen::LevelText);
  t.Field("SkipButton", &GameScreen::SkipButton);
  t.Field("HintButton", &GameScreen::HintButton);
  t.Field("PutOutFireButton", &GameScreen::PutOutFireButton);
  t.Field("ResetAnim", &GameScreen::ResetAnim);
  t.Field("SettingAnim", &GameScreen::SettingAnim);
  t.Field("Finish", &GameScreen::Finish);
  t.Field("CoinUI", &GameScreen::CoinUI);
  t.Operation("OnClickReset", &GameScreen::OnClickReset);
  t.Operation("OnClickSetting", &GameScreen::OnClickSetting);
  t.Operation("OnClickSkin", &GameScreen::OnClickSkin);
  t.Operation("OnClickFinish", &GameScreen::OnClickFinish);
}

namespace {
const char* kStartGame = "StartGame";

void Hide(const Ref<SceneObject>& o) {
  if (o) o->SetActive(false);
}
}  // namespace

void GameScreen::Awake() { SetLevel(1); }

void GameScreen::SetLevel(int lv) {
  if (LevelText) LevelText->SetText(std::to_string(lv));
}

void GameScreen::OnGameStart() {
  // The counter is hidden through the UIManager's reference, not through this screen's own CoinUI
  // field.
  if (UIManager* ui = UIManager::Instance()) Hide(ui->CoinUi);
  Hide(Finish);
  if (SkipButton) SkipButton->Hide();
  if (HintButton) HintButton->Hide();
  if (PutOutFireButton) PutOutFireButton->OnGameStart();
  if (ResetAnim) ResetAnim->SetTrigger(kStartGame);
}

void GameScreen::OnGameFinished() {
  Hide(Finish);
  if (SkipButton) SkipButton->Hide();
  if (HintButton) HintButton->Hide();
  if (PutOutFireButton) {
    PutOutFireButton->Hide();
    if (PutOutFireButton->PutOutFireGuide) PutOutFireButton->PutOutFireGuide->Clear();
  }
  // A trigger still waiting from the start must not fire after the level has ended.
  if (ResetAnim) ResetAnim->ResetTrigger(kStartGame);
}

void GameScreen::PlayResetNotify() {
  if (!ResetAnim) return;
  // Cleared first, so that a pending start trigger can't pull the animator out of "Notify".
  // Playing from time 0 makes a repeated call start the notice afresh.
  ResetAnim->ResetTrigger(kStartGame);
  ResetAnim->Play("Notify", 0, 0);
}

void GameScreen::OnClickReset() {
  GamePlay* game = GamePlay::Instance();
  if (!game) return;
  // A won level is over: its win sequence goes on to the next level, and a retry pressed in the
  // seconds before the popup would be overrun by it. The popup offers the replay.
  if (game->GameState == GameState::Result) return;
  Log::Info("reset game");
  if (GAWrapper* w = GAWrapper::Instance()) w->PE_ResetClick(game->CurrentLevel());
  // The retry is counted before the level is reset and entered again, so code run by those two
  // calls already sees the new count.
  game->ResetCount++;
  game->ResetGame(false);
  game->EnterGameState();
  if (ResetAnim) ResetAnim->Play("Retry", 0, 0);
}

void GameScreen::OnClickSetting() {
  if (SettingAnim) SettingAnim->Play("Open");
  if (UIManager* ui = UIManager::Instance()) ui->ShowSettingScreen();
}

void GameScreen::OnClickSkin() {
  // Only reports the event. The shop itself is opened by the second handler that BuildGameButtons
  // puts on the same button.
  if (GAWrapper* w = GAWrapper::Instance()) w->DE_Shop();
}

void GameScreen::OnClickFinish() {
  if (GamePlay* game = GamePlay::Instance()) game->GameSuccess();
}
