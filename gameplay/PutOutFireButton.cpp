#include "gameplay/PutOutFireButton.h"

#include "ads/Ads.h"
#include "analytics/GAWrapper.h"
#include "data/AttrName.h"
#include "gameplay/DigGuide.h"
#include "gameplay/GamePlay.h"
#include "gameplay/LayerPrefab.h"
#include "gameplay/OnFireFinish.h"
#include "gameplay/PutOutFireGuide.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/TypeRegistry.h"
#include "platform/anim/Animator.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiText.h"

DOUSE_COMPONENT(PutOutFireButton) {
  t.Field("PutOutFireGuide", &PutOutFireButton::PutOutFireGuide);
  t.Field("FireExtinguisher", &PutOutFireButton::FireExtinguisher);
  t.Field("FireExtinguisherOffset", &PutOutFireButton::FireExtinguisherOffset);
  t.Field("Button", &PutOutFireButton::Button);
  t.Field("Anim", &PutOutFireButton::Anim);
  t.Field("VideoIcon", &PutOutFireButton::VideoIcon);
  t.Field("NumText", &PutOutFireButton::NumText);
  t.Operation("OnClickPutOutFire", &PutOutFireButton::OnClickPutOutFire);
}

namespace {
constexpr float kScreenW = 1080, kScreenH = 1920;

int CurrentLevel() {
  GamePlay* game = GamePlay::Instance();
  return game ? game->CurrentLevel() : 0;
}

void SetTapMode(bool on) {
  if (GamePlay* game = GamePlay::Instance()) game->CanPutOutFire = on;
}

bool TapMode() {
  GamePlay* game = GamePlay::Instance();
  return game && game->CanPutOutFire;
}
}  // namespace

PutOutFireButton::PutOutFireButton() : m_count(AttrName::CanPutOutFireCount, 0) {}

void PutOutFireButton::Awake() { m_count.Init(); }

Vec2 PutOutFireButton::ScreenToPanel(SceneObject* parent, Vec2 world) {
  GamePlay* game = GamePlay::Instance();
  Camera* camera = game && game->GameCamera ? game->GameCamera.Get() : Camera::Main();
  RectTransform* rect = parent ? RectTransform::Of(parent) : nullptr;
  if (!camera || !rect) return {0, 0};
  Vec2 s = camera->WorldToScreenPoint(world);
  s.y = kScreenH - s.y;  // from the bottom of the screen, as the layout's y runs
  Vec2 r = rect->Size();
  return {r.x * s.x / kScreenW - r.x * 0.5f, r.y * s.y / kScreenH - r.y * 0.5f};
}

void PutOutFireButton::PlayAnim(const char* state) {
  if (Anim) Anim->Play(state, 0, 0);
}

void PutOutFireButton::OnGameStart() {
  // A retry while tap mode was armed starts the new attempt with it off, as the button shows.
  SetTapMode(false);
  EndUse();
  m_videoPending = false;  // a request never answered does not keep the button dead on the next level
  if (!GAWrapper::LevelItem() || CurrentLevel() < kFirstLevel) {
    if (Button) Button->SetActive(false);
    return;
  }
  if (PutOutFireGuide && !PutOutFireGuide->HasDoGuide.Value()) {
    if (m_count.Value() <= 1) m_count.SetValue(2);
    PutOutFireGuide->StartGuide();
    // One lesson at a time: the level's dig guide does not slide its finger under the power's marker.
    if (GamePlay* game = GamePlay::Instance(); game && game->Level) DigGuide::RemoveIn(game->Level->Object());
  }
  if (Button) Button->SetActive(true);
  PlayAnim("Idle");
  UpdateNum();
}

void PutOutFireButton::UpdateNum() {
  bool none = m_count.Value() <= 0;
  if (VideoIcon) VideoIcon->SetActive(none);
  if (NumText) NumText->SetText(none ? "" : std::to_string(m_count.Value()));
}

void PutOutFireButton::Hide() {
  if (Button) Button->SetActive(false);
  SetTapMode(false);
}

void PutOutFireButton::Arm() {
  PlayAnim("Anim1");
  SetTapMode(true);
  m_arms++;
}

void PutOutFireButton::OnClickPutOutFire() {
  if (TapMode()) return;
  if (m_count.Value() <= 0) {
    if (m_videoPending) return;
    Ads* ads = Ads::Instance();
    if (!ads) return;
    m_videoPending = true;
    Ref<PutOutFireButton> self = this;
    ads->ShowRewardedVideo(
        [self](bool isReqSucc, bool isRewarded, Advertiser) {
          if (self) self->m_videoPending = false;
          if (!self || !isReqSucc || !isRewarded) return;
          int level = CurrentLevel();
          if (Ads* a = Ads::Instance()) a->LastRewardVideoLevel = level;
          if (GAWrapper* w = GAWrapper::Instance()) w->PE_PutFireVideo(level);
          self->Arm();
          self->m_count.SetValue(self->m_count.Value() + 1);
          self->UpdateNum();
        },
        AdPlacement::PutFire);
    return;
  }
  Arm();
  if (PutOutFireGuide && PutOutFireGuide->IsGuiding) PutOutFireGuide->Guide2();
}

void PutOutFireButton::PutOutFire(OnFireFinish* house) {
  if (m_isPutOutFire || !house) return;
  m_isPutOutFire = true;
  if (PutOutFireGuide && PutOutFireGuide->IsGuiding) PutOutFireGuide->Finish();
  m_use = StartRoutine(UseSequence(house));
}

void PutOutFireButton::EndUse() {
  // A use belongs to the level it was made on: a rebuilt level has none running (its charge was spent
  // with the tap), and the extinguisher goes with the old house.
  if (!m_isPutOutFire) return;
  StopRoutine(m_use);
  StopRoutine(m_feed);
  m_isPutOutFire = false;
  if (FireExtinguisher) FireExtinguisher->Object()->SetActive(false);
}

Routine PutOutFireButton::UseSequence(Ref<OnFireFinish> house) {
  const int armsBefore = m_arms;
  m_count.SetValue(m_count.Value() - 1);
  if (m_count.Value() <= 0) {
    m_count.SetValue(0);
    SetTapMode(false);
    PlayAnim("Anim2");
    co_await WaitSeconds(0.1f);
  }
  UpdateNum();
  if (GAWrapper* w = GAWrapper::Instance()) w->PE_PutFire(CurrentLevel());
  if (FireExtinguisher) {
    SceneObject* extinguisher = FireExtinguisher->Object();
    extinguisher->SetActive(true);
    FireExtinguisher->Play("PutOut", 0, 0);
    if (RectTransform* rt = RectTransform::Of(extinguisher); rt && house) {
      Vec3 p = house->Object()->Position();
      rt->AnchorAt({0.5f, 0.5f});
      rt->AnchoredPosition = ScreenToPanel(extinguisher->Parent(), {p.x, p.y}) + FireExtinguisherOffset;
    }
  }
  if (house) m_feed = StartRoutine(FeedSequence(house));
  co_await WaitSeconds(kUseTime);
  m_isPutOutFire = false;
  if (FireExtinguisher) FireExtinguisher->Object()->SetActive(false);
  // Tap mode armed again during the use (a video watched for a charge, or a press after a dig left tap
  // mode) belongs to the next tap, not to this use: it stays armed, and so does the button's look.
  if (m_arms != armsBefore && TapMode()) co_return;
  PlayAnim(m_count.Value() <= 0 ? "Anim4" : "Anim3");
  SetTapMode(false);
}

Routine PutOutFireButton::FeedSequence(Ref<OnFireFinish> house) {
  co_await WaitSeconds(kFeedDelay);
  if (!house) co_return;
  double rate = double(house->Remain()) / kFeedTime;
  float start = Time::GameTime(), last = start;
  double t = 0;
  for (;;) {
    if (!house) co_return;  // the level was rebuilt under the feeding
    float now = Time::GameTime();
    if (now - start >= kFeedTime) {
      for (int left = house->Remain(); left > 0; left--) house->PutOutFire();
      co_return;
    }
    t += double(now - last) * rate;
    int n = int(t);
    for (int i = 0; i < n; i++) house->PutOutFire();
    t -= n;
    last = now;
    co_await NextFrame();
  }
}

void PutOutFireButton::CancelPutOut() {
  if (PutOutFireGuide && PutOutFireGuide->IsGuiding) return;
  PlayAnim("Anim3");
  SetTapMode(false);
}
