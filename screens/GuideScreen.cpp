#include "screens/GuideScreen.h"

#include <algorithm>

#include "gameplay/DigGuide.h"
#include "gameplay/GamePlay.h"
#include "gameplay/Hint.h"
#include "gameplay/LayerPrefab.h"
#include "platform/Prefab.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/TypeRegistry.h"
#include "platform/anim/PathFollower.h"
#include "platform/render/Camera.h"
#include "platform/terrain/DragStamp.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "screens/GameScreen.h"
#include "screens/UIManager.h"

DOUSE_COMPONENT(GuideScreen) {
  t.Field("GuidePrefab", &GuideScreen::GuidePrefab);
  t.Field("Guide", &GuideScreen::Guide);
}

namespace {
constexpr float kStep1FinishDelay = 0.2f;
constexpr float kCaptionHalfWidth = 2.9f;  // world units: half the caption plate, and a little

void ShowGuidePart(SceneObject* o, bool shown) {
  if (o) o->SetActive(shown);
}

// Where the level's first hint stroke starts, in the world: where the first dig goes.
bool FirstStrokeStart(Vec3& out) {
  GamePlay* game = GamePlay::Instance();
  if (!game || !game->Level) return false;
  for (auto& ref : game->Level->hints) {
    Hint* hint = ref.Get();
    if (!hint || !hint->Follower || hint->Follower->Points.empty()) continue;
    Vec2 p = hint->Follower->Points.front();
    SceneObject* space = hint->Object()->Parent();
    Vec2 w = space ? space->TransformPoint(p) : p;
    out = {w.x, w.y, 0};
    return true;
  }
  return false;
}
// The world point just under the game screen's retry button, where a finger pointing up touches it.
bool RetryButtonBelow(Vec3& out) {
  UIManager* ui = UIManager::Instance();
  Camera* cam = Camera::Main();
  if (!ui || !ui->GameScreen || !cam) return false;
  SceneObject* retry = ui->GameScreen->Object()->Find("TopRight/Retry");
  RectTransform* rt = retry ? RectTransform::Of(retry) : nullptr;
  if (!rt) return false;
  Rect r = rt->WorldRect();
  Vec2 w = cam->ScreenToWorldPoint(Vec2{r.x + r.w / 2, r.y + r.h * 0.8f});
  out = {w.x, w.y, 0};
  return true;
}
}  // namespace

SceneObject* GuideScreen::Part(const char* path) const { return Guide ? Guide->Find(path) : nullptr; }

void GuideScreen::Start() {
  if (GuidePrefab) {
    Guide = Prefab::Instantiate(*GuidePrefab, nullptr);
    Guide->SetPosition({0, 0, 0});
  }
  ShowGuidePart(Part("Step1"), true);
  ShowGuidePart(Part("Step2"), false);
  // Step 1 points where the level's first stroke begins, step 2 at the retry button.
  Vec3 at;
  if (FirstStrokeStart(at))
    if (SceneObject* o = Part("Step1")) o->SetPosition(at);
  if (RetryButtonBelow(at))
    if (SceneObject* o = Part("Step2")) o->SetPosition(at);
  // Captions stay on the screen, however near its edge their finger points.
  if (Camera* cam = Camera::Main()) {
    float half = cam->HalfWidth() - kCaptionHalfWidth;
    Vec2 c = cam->Center();
    for (const char* plate : {"Step1/Plate", "Step2/Plate"})
      if (SceneObject* o = Part(plate)) {
        Vec3 p = o->Position();
        p.x = std::clamp(p.x, c.x - half, c.x + half);
        o->SetPosition(p);
      }
  }
  // The tutorial shows the first stroke itself: the level's own dig guide would slide a second finger
  // beside its own.
  if (GamePlay* game = GamePlay::Instance(); game && game->Level) DigGuide::RemoveIn(game->Level->Object());
  m_lastClickTime = Time::GameTime();
  if (IsEnterGame) ShowGuidePart(Part("Step1/finger"), false);
}

void GuideScreen::OnDestroy() {
  UISingletonScreen<GuideScreen>::OnDestroy();
  // The overlay is not under the screen; it goes with it.
  if (Guide) SceneObject::Destroy(Guide.Get());
  IsDestroyed = true;
}

// The touch acts on the level exactly as on the touch surface: it digs and it lets the water go.
void GuideScreen::OnPointerDown(const PointerEventData& e) {
  if (GamePlay* game = GamePlay::Instance()) {
    if (game->DragToSlice) game->DragToSlice->OnPointerDown(e.position);
    game->OnPointerDown(e);
  }
  if (m_step == 0) ShowGuidePart(Part("Step1/finger"), false);
  else if (m_step == 1) ShowGuidePart(Part("Step2/finger"), false);
}

void GuideScreen::OnDrag(const PointerEventData& e) {
  GamePlay* game = GamePlay::Instance();
  if (!game) return;
  if (game->DragToSlice) game->DragToSlice->OnPointerDrag(e.position);
  game->OnDrag(e);
}

void GuideScreen::OnPointerUp(const PointerEventData& e) {
  if (GamePlay* game = GamePlay::Instance()) {
    if (game->DragToSlice) game->DragToSlice->OnPointerUp(e.position);
    game->OnPointerUp(e);
  }
  if (m_step == 0) {
    m_step = 1;
    StartRoutine(Step1Finish());
  }
}

void GuideScreen::SetInControl(bool b) {
  if (UiGraphic* catcher = Object()->GetComponent<UiGraphic>()) catcher->SetEnabled(b);
}

Routine GuideScreen::Step1Finish() {
  co_await WaitSeconds(kStep1FinishDelay);
  ShowGuidePart(Part("Step1"), false);
  ShowGuidePart(Part("Step2"), true);
}
