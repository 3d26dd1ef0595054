#include "screens/SkipButton.h"

#include "ads/Ads.h"
#include "analytics/GAWrapper.h"
#include "data/Game.h"
#include "data/User.h"
#include "gameplay/GamePlay.h"
#include "platform/SceneObject.h"
#include "platform/TypeRegistry.h"

DOUSE_COMPONENT(SkipButton) {
  t.Field("Button", &SkipButton::Button);
  t.Field("EnableSkip", &SkipButton::EnableSkip);
  t.Field("StartShowLevel", &SkipButton::StartShowLevel);
  t.Operation("OnClickSkip", &SkipButton::OnClickSkip);
}

void SkipButton::Hide() {
  if (Button) Button->SetActive(false);
}

void SkipButton::Update() {
  if (m_pacing.Due()) UpdateSkipButton();
}

void SkipButton::UpdateSkipButton() {
  if (!EnableSkip || !Button) return;
  GamePlay* game = GamePlay::Instance();
  Ads* ads = Ads::Instance();
  bool show = game && game->CurrentLevel() >= StartShowLevel && GAWrapper::ShowAd() && ads &&
              ads->IsRewardedVideoReady(AdPlacement::SkipReward);
  if (show != Button->ActiveSelf()) Button->SetActive(show);
}

void SkipButton::OnClickSkip() {
  m_pacing.Pressed();
  Hide();
  Ads* ads = Ads::Instance();
  if (!ads) return;
  // A level is skipped once: if it was won (or left) while the video loaded, the win has already moved
  // the stored level on, and a second step would pass a level the player never saw.
  const int pressedOn = Game::User().LevelNum();
  ads->ShowRewardedVideo(
      [pressedOn](bool isReqSucc, bool isRewarded, Advertiser) {
        GamePlay* game = GamePlay::Instance();
        if (!isReqSucc || !isRewarded || !game) return;
        if (Game::User().LevelNum() != pressedOn || !game->IsGameState()) return;
        int level = game->CurrentLevel();
        if (Ads* a = Ads::Instance()) a->LastRewardVideoLevel = level;
        if (GAWrapper* w = GAWrapper::Instance()) w->PE_SkipClick(level);
        User& user = Game::User();
        user.SetLevelNum(user.LevelNum() + 1);
        game->NextLevel();
      },
      AdPlacement::SkipReward);
}
