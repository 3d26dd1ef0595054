#include "gameplay/OnFireFinish.h"

#include <algorithm>

#include "gameplay/GamePlay.h"
#include "gameplay/LayerPrefab.h"
#include "platform/Prefab.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/TypeRegistry.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/SpriteRenderer.h"
#include "screens/GameScreen.h"
#include "screens/UIManager.h"

DOUSE_COMPONENT(OnFireFinish) {
  t.Field("isFloatingHouse", &OnFireFinish::isFloatingHouse);
  t.Field("waterToPutOutFire", &OnFireFinish::waterToPutOutFire);
  t.Field("HouseSpriteRenderer", &OnFireFinish::HouseSpriteRenderer);
  t.Field("fillObject", &OnFireFinish::fillObject);
  t.Field("fillContainer", &OnFireFinish::fillContainer);
  t.Field("firePsPref", &OnFireFinish::firePsPref);
  t.Field("m_WaterLayer", &OnFireFinish::m_WaterLayer);
  t.Field("m_stayCheckInterval", &OnFireFinish::m_stayCheckInterval);
}

namespace {
constexpr int kPassLayer = 16;  // does not collide with water
constexpr float kOffscreenX = 16.0f;

void SetLayerDeep(SceneObject* o, int layer) {
  o->SetLayer(layer);
  for (SceneObject* c : o->Children()) SetLayerDeep(c, layer);
}
}  // namespace

float OnFireFinish::Percent() const {
  if (waterToPutOutFire <= 0) return 1.0f;
  return std::clamp(float(m_water) / float(waterToPutOutFire), 0.0f, 1.0f);
}

int OnFireFinish::Remain() const { return std::max(0, waterToPutOutFire - m_water); }

void OnFireFinish::Awake() { SetPercentBar(0); }

void OnFireFinish::Start() {
  if (fillContainer) fillContainer->SetActive(false);
  if (firePsPref) {
    m_fireFx = Prefab::Instantiate(*firePsPref, Object());
    m_fireFx->SetLocalPosition({0, 0, 0});
  }
}

void OnFireFinish::SetPercentBar(float per) {
  if (!fillObject) return;
  Vec3 s = fillObject->LocalScale();
  fillObject->SetLocalScale({1 - per, s.y, s.z});
}

void OnFireFinish::OnCollisionEnter(const Collision& c) {
  if (!c.object || c.object->Layer() != m_WaterLayer) return;
  OnWaterTap(c.object);
  if (c.collider && c.otherCollider) Physics2D::IgnoreCollision(c.collider, c.otherCollider, true);
}

void OnFireFinish::OnCollisionStay(const Collision& c) {
  if (!c.object || c.object->Layer() != m_WaterLayer) return;
  float now = Time::GameTime();
  if (now - m_lastStayCheckTime > m_stayCheckInterval) {
    OnWaterTap(c.object);
    m_lastStayCheckTime = now;
  }
}

void OnFireFinish::OnWaterTap(SceneObject* water) {
  if (m_isFirPutOut || !water) return;
  // The particle leaves play at once: moved out of sight (its body follows the object), then ended.
  Vec3 p = water->Position();
  water->SetPosition({kOffscreenX, p.y, p.z});
  water->SetActive(false);
  PutOutFire();
}

void OnFireFinish::PutOutFire() {
  if (m_isFirPutOut) return;
  if (m_water == 0 && fillContainer) fillContainer->SetActive(true);
  m_water++;
  SetPercentBar(Percent());
  if (m_water >= waterToPutOutFire) OnFireOut();
}

void OnFireFinish::OnFireOut() {
  GamePlay* game = GamePlay::Instance();
  if (game) game->FinishCount++;
  if (fillContainer) fillContainer->SetActive(false);
  if (m_fireFx) m_fireFx->SetActive(false);
  m_isFirPutOut = true;
  AllowWaterPass();
  if (UIManager* ui = UIManager::Instance(); ui && ui->GameScreen) ui->GameScreen->ShowFinishButton();
  if (game && game->Level && game->FinishCount >= game->Level->FinishNum) game->GameSuccess();
}

void OnFireFinish::AllowWaterPass() { SetLayerDeep(Object(), kPassLayer); }
