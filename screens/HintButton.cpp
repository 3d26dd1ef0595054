/*
 * Polls whether a hint can be offered and shows or hides the button to match. A click hides the
 * button and asks for a rewarded video, and the level restarts with its hints only from that
 * video's callback.
 */
#include "screens/HintButton.h"

#include "ads/Ads.h"
#include "analytics/GAWrapper.h"
#include "gameplay/GamePlay.h"
#include "gameplay/LayerPrefab.h"
#include "platform/SceneObject.h"
#include "platform/TypeRegistry.h"
#include "platform/anim/Animator.h"

DOUSE_COMPONENT(HintButton) {
  t.Field("Button", &HintButton::Button);
  t.Field("Anim", &HintButton::Anim);
  t.Field("Enable", &HintButton::Enable);
  t.Field("StartShowLevel", &HintButton::StartShowLevel);
  t.Operation("OnClickHints", &HintButton::OnClickHints);
}

void HintButton::Hide() {
  if (Button) Button->SetActive(false);
}

void HintButton::Update() {
  if (m_pacing.Due()) UpdateHintButton();
}

void HintButton::UpdateHintButton() {
  if (!Enable || !Button) return;
  GamePlay* game = GamePlay::Instance();
  Ads* ads = Ads::Instance();
  bool show = game && game->LevelData.Help && game->CurrentLevel() >= StartShowLevel && GAWrapper::ShowAd() && ads &&
              ads->IsRewardedVideoReady(AdPlacement::HintReward);
  bool shown = Button->ActiveSelf();
  // Acts only when the wanted state differs from the present one. Otherwise "Show" would start
  // over at each poll while the button is up.
  if (show && !shown) {
    Button->SetActive(true);
    if (Anim) Anim->Play("Show", 0, 0);
  } else if (!show && shown) {
    Button->SetActive(false);
  }
}

void HintButton::OnClickHints() {
  m_pacing.Pressed();
  Hide();
  Ads* ads = Ads::Instance();
  if (!ads) return;
  ads->ShowRewardedVideo(
      [](bool isReqSucc, bool isRewarded, Advertiser) {
        GamePlay* game = GamePlay::Instance();
        // The answer comes later, so the game is looked up afresh. A failed request or an unearned
        // reward leaves the level as it is.
        if (!isReqSucc || !isRewarded || !game) return;
        int level = game->CurrentLevel();
        if (Ads* a = Ads::Instance()) a->LastRewardVideoLevel = level;
        if (GAWrapper* w = GAWrapper::Instance()) w->PE_HintClick(level);
        game->ResetGame(false);
        game->EnterGameState();
        // Last in order: the hints must go to the level held after the reset.
        if (game->Level) game->Level->ShowHints();
      },
      AdPlacement::HintReward);
}
