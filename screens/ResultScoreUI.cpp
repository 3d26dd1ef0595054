/*
 * Reads the score from the running game and the best score from the user's data, then writes both.
 * With no game the score reads 0 and no record is claimed.
 */
#include "screens/ResultScoreUI.h"

#include "data/Game.h"
#include "data/User.h"
#include "gameplay/GamePlay.h"
#include "platform/SceneObject.h"
#include "platform/TypeRegistry.h"
#include "platform/ui/UiText.h"

DOUSE_COMPONENT(ResultScoreUI) {
  t.Field("ScoreText", &ResultScoreUI::ScoreText);
  t.Field("NewRecord", &ResultScoreUI::NewRecord);
  t.Field("BestScoreText", &ResultScoreUI::BestScoreText);
}

void ResultScoreUI::Refresh() {
  GamePlay* game = GamePlay::Instance();
  if (ScoreText) ScoreText->SetText(std::to_string(game ? game->Score() : 0));
  if (BestScoreText) BestScoreText->SetText("Best score: " + std::to_string(Game::User().BestScore.Value()));
  bool record = game && game->IsNewRecord;
  // The best score and the badge exclude each other.
  if (BestScoreText) BestScoreText->Object()->SetActive(!record);
  if (NewRecord) NewRecord->SetActive(record);
}
