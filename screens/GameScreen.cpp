#include "screens/GameScreen.h"

#include "analytics/GAWrapper.h"
#include "gameplay/GamePlay.h"
#include "gameplay/PutOutFireButton.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/TypeRegistry.h"
#include "platform/ui/UiText.h"

DOUSE_COMPONENT(GameScreen) {
  t.Field("LevelText", &GameScreen::LevelText);
  t.Field("PutOutFireButton", &GameScreen::PutOutFireButton);
  t.Field("Finish", &GameScreen::Finish);
}

void GameScreen::Awake() { SetLevel(1); }

void GameScreen::SetLevel(int lv) {
  if (LevelText) LevelText->SetText(std::to_string(lv));
}

void GameScreen::OnGameStart() {
  if (Finish) Finish->SetActive(false);
  if (PutOutFireButton) PutOutFireButton->OnGameStart();
}

void GameScreen::OnGameFinished() {
  if (Finish) Finish->SetActive(false);
  if (PutOutFireButton) PutOutFireButton->Hide();
}

void GameScreen::PlayResetNotify() { m_resetNotifies++; }

void GameScreen::OnClickReset() {
  Log::Info("reset game");
  GamePlay* game = GamePlay::Instance();
  if (!game) return;
  if (GAWrapper* w = GAWrapper::Instance()) w->PE_ResetClick(game->CurrentLevel());
  game->ResetCount++;
  game->ResetGame(false);
  game->EnterGameState();
}

void GameScreen::OnClickFinish() {
  if (GamePlay* game = GamePlay::Instance()) game->GameSuccess();
}
