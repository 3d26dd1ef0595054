#include "gameplay/OnFireFinish.h"

#include <algorithm>

#include "framework/AutoDesactive.h"
#include "framework/TransformExtension.h"
#include "gameplay/GamePlay.h"
#include "gameplay/LayerPrefab.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/TypeRegistry.h"
#include "platform/anim/Animation.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/water/WaterParticle.h"
#include "screens/GameScreen.h"
#include "screens/UIManager.h"

DOUSE_COMPONENT(OnFireFinish) {
  t.Field("isFloatingHouse", &OnFireFinish::isFloatingHouse);
  t.Field("waterToPutOutFire", &OnFireFinish::waterToPutOutFire);
  t.Field("HouseSpriteRenderer", &OnFireFinish::HouseSpriteRenderer);
  t.Field("housePutOutFireAnim", &OnFireFinish::housePutOutFireAnim);
  t.Field("fillObject", &OnFireFinish::fillObject);
  t.Field("fillContainer", &OnFireFinish::fillContainer);
  t.Field("firePsPref", &OnFireFinish::firePsPref);
  t.Field("smokePsPref", &OnFireFinish::smokePsPref);
  t.Field("m_WaterLayer", &OnFireFinish::m_WaterLayer);
  t.Field("m_stayCheckInterval", &OnFireFinish::m_stayCheckInterval);
}

namespace {
constexpr float kOutOfPlayX = 16.0f;  // far right of any level
}  // namespace

float OnFireFinish::Percent() const {
  // A house that needs no water is as good as full.
  if (waterToPutOutFire <= 0) return 1.0f;
  return std::clamp(float(m_water) / float(waterToPutOutFire), 0.0f, 1.0f);
}

int OnFireFinish::Remain() const { return std::max(0, waterToPutOutFire - m_water); }

ParticleSystem* OnFireFinish::FireFx() const { return m_fireFx ? m_fireFx->GetComponent<ParticleSystem>() : nullptr; }

void OnFireFinish::Awake() { SetPercentBar(0); }

void OnFireFinish::Start() {
  if (fillContainer) fillContainer->SetActive(false);
  if (firePsPref) m_fireFx = TransformExtension::AddChildFromTemplate(Object(), firePsPref.Get());
}

void OnFireFinish::SetPercentBar(float per) {
  if (!fillObject) return;
  Vec3 s = fillObject->LocalScale();
  fillObject->SetLocalScale({1 - per, s.y, s.z});
}

namespace {
// A lost level stands still: its houses take no more water until play goes on.
bool FireLevelFailed() {
  GamePlay* game = GamePlay::Instance();
  return game && game->LevelFailed();
}
}  // namespace

void OnFireFinish::OnCollisionEnter(const Collision& c) {
  if (!c.object || c.object->Layer() != m_WaterLayer || FireLevelFailed()) return;
  OnWaterTap(c.object);
  // A consumed particle goes back to the pool; ignoring it for good would let its next life pass
  // through this house uncounted. Only a particle still in play is let through.
  if (c.collider && c.otherCollider && c.object->ActiveInHierarchy())
    Physics2D::IgnoreCollision(c.collider, c.otherCollider, true);
}

void OnFireFinish::OnCollisionStay(const Collision& c) {
  if (!c.object || c.object->Layer() != m_WaterLayer || FireLevelFailed()) return;
  // Water resting against the house feeds it slowly: one unit per interval for the whole house.
  float now = Time::GameTime();
  if (now - m_lastStayCheckTime > m_stayCheckInterval) {
    OnWaterTap(c.object);
    m_lastStayCheckTime = now;
  }
}

void OnFireFinish::OnWaterTap(SceneObject* water) {
  if (m_isFirPutOut || !water) return;
  // The particle leaves play at once: moved out of sight with its body, then ended.
  Vec3 p = water->Position();
  water->SetPosition({kOutOfPlayX, p.y, p.z});
  if (auto* body = water->GetComponent<WaterParticle>()) body->SetPosition({kOutOfPlayX, p.y});
  water->SetActive(false);
  PutOutFire();
}

void OnFireFinish::PutOutFire() {
  if (m_isFirPutOut || FireLevelFailed()) return;
  if (m_water == 0 && fillContainer) fillContainer->SetActive(true);
  m_water++;
  SetPercentBar(Percent());
  if (m_water >= waterToPutOutFire) {
    OnFireOut();
    return;
  }
  float now = Time::GameTime();
  if (smokePsPref && now - m_lastSmokeTime > kSmokeInterval) {
    SceneObject* puff = TransformExtension::AddChildFromTemplate(Object(), smokePsPref.Get());
    if (auto* ps = puff->GetComponent<ParticleSystem>()) ps->Play();
    if (auto* remove = puff->GetComponent<AutoDesactive>()) remove->Init();
    m_lastSmokeTime = now;
  }
}

void OnFireFinish::OnFireOut() {
  GamePlay* game = GamePlay::Instance();
  if (game) game->FinishCount++;
  if (fillContainer) fillContainer->SetActive(false);
  if (m_fireFx) m_fireFx->SetActive(false);
  m_isFirPutOut = true;
  AllowWaterPass();
  if (housePutOutFireAnim) housePutOutFireAnim->Play();
  if (UIManager* ui = UIManager::Instance(); ui && ui->GameScreen) ui->GameScreen->ShowFinishButton();
  if (game && game->Level && game->FinishCount >= game->Level->FinishNum) game->GameSuccess();
}

void OnFireFinish::AllowWaterPass() {
  for (SceneObject* o : TransformExtension::GetAllChildren(Object())) o->SetLayer(kPassLayer);
}
