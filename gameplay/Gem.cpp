/*
 * Water touching the gem, on entering or while staying inside, leads to Got, which plays the look
 * and one effect and adds the coins to the controller's CoinsGet. The m_got flag lets this happen
 * once.
 */
#include "gameplay/Gem.h"

#include "economy/CoinBalance.h"
#include "framework/RandomTools.h"
#include "gameplay/GamePlay.h"
#include "platform/Random.h"
#include "platform/SceneObject.h"
#include "platform/TypeRegistry.h"
#include "platform/anim/Animator.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/physics/Collider.h"

DOUSE_COMPONENT(Gem) {
  t.Field("Coins", &Gem::Coins);
  t.Field("Anim", &Gem::Anim);
  t.Field("GetFxs", &Gem::GetFxs);
}

namespace {
constexpr int kGemWaterLayer = 4;
constexpr float kIdleDelayMax = 2.8f;
}  // namespace

void Gem::Start() {
  Invoke("PlayIdleAnim", Random::Range(0.0f, kIdleDelayMax), [this] { PlayIdleAnim(); });
  // Keeps the effects quiet until Got picks one.
  for (auto& fx : GetFxs)
    if (fx) fx->Stop();
}

void Gem::OnTriggerEnter(Collider* other) {
  if (!m_got && other) Got(other->Object());
}

void Gem::OnTriggerStay(Collider* other) {
  if (!m_got && other) Got(other->Object());
}

// The caller must have checked m_got: Got does not test it and would add the coins again.
void Gem::Got(SceneObject* other) {
  if (!other || other->Layer() != kGemWaterLayer) return;
  CancelInvoke("PlayIdleAnim");
  if (Anim) Anim->Play("Get", 0, 0);
  // The pick is made only from a list that has entries.
  if (!GetFxs.empty())
    if (ParticleSystem* fx = RandomTools::PickRandomOne(GetFxs).Get()) fx->Play();
  if (GamePlay* game = GamePlay::Instance()) game->CoinsGet = CoinBalance::Sum(game->CoinsGet, Coins);
  m_got = true;
}
