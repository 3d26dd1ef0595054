#include "gameplay/WaterTowerSpawnButton.h"

#include "gameplay/GamePlay.h"
#include "gameplay/PipeSpawnerSettings.h"
#include "gameplay/WaterPipe.h"
#include "platform/Input.h"
#include "platform/SceneObject.h"
#include "platform/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiGraphic.h"
#include "platform/ui/UiModule.h"
#include "platform/water/WaterSpawner.h"
#include "screens/GuideTouchCatcher.h"
#include "screens/TouchPad.h"

DOUSE_COMPONENT(WaterTowerSpawnButton) {
  t.Field("WaterPipe", &WaterTowerSpawnButton::WaterPipe);
  t.Field("tower", &WaterTowerSpawnButton::tower);
}

bool WaterTowerSpawnButton::Hits(Vec2 screen) const {
  GamePlay* game = GamePlay::Instance();
  Camera* cam = game && game->GameCamera ? game->GameCamera.Get() : Camera::Main();
  if (!cam) return false;
  Vec2 world = cam->ScreenToWorldPoint(screen);
  for (Collider* c : Physics2D::OverlapCircle(world, 0.01f, LayerMask::Of(Object()->Layer())))
    if (c->Object() == Object() || c->Object()->IsDescendantOf(Object())) return true;
  return false;
}

namespace {
// A press is the game's where the interface hands it to the game: on the touch surface, or on the
// tutorial's catcher that passes touches on. A popup over the tower (the pause, the fail screen, the
// settings' backdrop, an ad) or a button takes it for itself, and a lost level takes none.
bool TowerGetsPress(Vec2 screen) {
  if (GamePlay* game = GamePlay::Instance(); game && game->LevelFailed()) return false;
  if (!UiModule::Installed()) return true;
  UiGraphic* top = UiModule::Raycast(screen);
  return !top || top->Object()->GetComponent<TouchPad>() || top->Object()->GetComponent<GuideTouchCatcher>();
}
}  // namespace

void WaterTowerSpawnButton::Update() {
  for (const PointerEvent& e : Input::FrameEvents()) {
    if (e.phase == PointerPhase::Down && !m_held && Hits(e.position) && TowerGetsPress(e.position)) OnMouseDown();
    else if (e.phase == PointerPhase::Up && m_held) OnMouseUp();
  }
}

void WaterTowerSpawnButton::OnMouseDown() {
  m_held = true;
  if (WaterPipe) WaterPipe->StartEmitWater(true);  // forced: the tower's own pipe is a Hold pipe
}

void WaterTowerSpawnButton::OnMouseUp() {
  m_held = false;
  ::WaterPipe* pipe = WaterPipe.Get();
  if (!pipe) return;
  pipe->m_isStartEmit = false;
  if (pipe->WaterSpawner) pipe->WaterSpawner->Stop();
}
