#include "economy/SkinReward.h"

#include "ads/Ads.h"
#include "analytics/GAWrapper.h"
#include "data/Game.h"
#include "data/User.h"
#include "economy/RewardButtons.h"
#include "economy/SkinManager.h"
#include "gameplay/GamePlay.h"
#include "platform/PrefStore.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/TypeRegistry.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiImage.h"

DOUSE_COMPONENT(SkinReward) {
  t.Field("Icon", &SkinReward::Icon);
  t.Field("BtnNoThank", &SkinReward::BtnNoThank);
  t.Field("Anim", &SkinReward::Anim);
  t.Field("BtnGet", &SkinReward::BtnGet);
  t.Operation("OnClickUse", &SkinReward::OnClickUse);
  t.Operation("OnClickCancel", &SkinReward::OnClickCancel);
}

namespace {
int LevelBeingPlayed() {
  GamePlay* game = GamePlay::Instance();
  return game ? game->CurrentLevel() : 0;
}
}  // namespace

void SkinReward::Awake() {
  m_skinId = Game::SkinManager().CurrentHouse.Value() + 1;
  GamePlay* game = GamePlay::Instance();
  // The house of the player's own look, as the levels will show it (group B wears HouseSkins, the
  // others HouseSkinsO).
  if (Icon && game) {
    const auto& skins = game->IsGroupB() ? game->SkinConfig.HouseSkins : game->SkinConfig.HouseSkinsO;
    if (m_skinId >= 0 && size_t(m_skinId) < skins.size()) Icon->SetSprite(skins[size_t(m_skinId)].HouseUi);
  }
  SetNoThankVisible(false);
  StartRoutine(ShowNoThankBtn());
  UpdateVideoButton();
  m_lastCheckVideoTime = Time::GameTime();
}

Routine SkinReward::ShowNoThankBtn() {
  co_await WaitSeconds(2);
  SetNoThankVisible(true);
}

void SkinReward::Update() {
  float now = Time::GameTime();
  if (now - m_lastCheckVideoTime <= 0.5f) return;
  UpdateVideoButton();
  m_lastCheckVideoTime = now;
}

void SkinReward::UpdateVideoButton() { RewardButtons::UpdateVideoButton(BtnGet.Get(), AdPlacement::HouseReward); }

void SkinReward::SetNoThankVisible(bool b) { RewardButtons::SetNoThankVisible(BtnNoThank.Get(), b); }

void SkinReward::OnClickUse() {
  // From here neither button acts until a failed request frees them: a decline while the video is
  // fetched and shown, or before the house is given, would close the popup and lose it.
  if (m_videoPending) return;
  int level = LevelBeingPlayed();
  if (GAWrapper* w = GAWrapper::Instance()) w->PE_ClickHouseRewardVideo(level, true);
  Ads* ads = Ads::Instance();
  if (!ads) return;
  m_videoPending = true;
  Ref<SkinReward> self = this;
  ads->ShowRewardedVideo(
      [self, level](bool isReqSucc, bool isRewarded, Advertiser) {
        if (Ads* a = Ads::Instance()) a->LastRewardVideoLevel = level;
        if (!self) return;
        // A shown video ends the popup: the buttons stay still until it closes.
        if (!isReqSucc) {
          self->m_videoPending = false;
          return;  // the popup stays, both buttons keep working
        }
        if (isRewarded) {
          // The house is the player's once the video is watched: stored now, so a run killed in the
          // moment before the popup shows it still has it; the popup shows it after its pause.
          self->GiveHouse();
          self->StartRoutine(self->DoUseDelay());
        } else {
          self->StartRoutine(self->DoUseFailDelay());
        }
      },
      AdPlacement::HouseReward);
}

void SkinReward::GiveHouse() {
  User& user = Game::User();
  // The reward is spent and the house given in one commit: a process killed between them would
  // otherwise leave the reward used up and the old house.
  PrefStore::Batch batch;
  user.SkinRewardToPlayed.SetValue(-1);
  user.LastSkinRewardLevel.SetValue(user.LevelNum());
  Game::SkinManager().CurrentHouse.SetValue(m_skinId);
}

Routine SkinReward::DoUseDelay() {
  co_await WaitRealSeconds(0.2f);
  if (GAWrapper* w = GAWrapper::Instance()) {
    w->RE_VideoSkin();
    w->PE_SKinRewardGet(LevelBeingPlayed());
  }
  if (Anim) Anim->Play("Get", 0, 0);
  co_await WaitRealSeconds(1.01f);
  Close();
}

Routine SkinReward::DoUseFailDelay() {
  co_await WaitRealSeconds(0.1f);
  Game::User().SkinRewardToPlayed.SetValue(-1);
  Close();
}

void SkinReward::OnClickCancel() {
  if (m_videoPending) return;
  Game::User().SkinRewardToPlayed.SetValue(-1);
  if (GAWrapper* w = GAWrapper::Instance()) w->PE_ClickHouseRewardVideo(LevelBeingPlayed(), false);
  Close();
}

void SkinReward::Close() {
  // One end per popup: a second press in the same frame starts no second level.
  if (m_closed) return;
  m_closed = true;
  SceneObject::Destroy(Object());
  if (GamePlay* game = GamePlay::Instance()) game->NextLevel();
}
