#include "gameplay/Gem.h"

#include "gameplay/GamePlay.h"
#include "platform/Random.h"
#include "platform/SceneObject.h"
#include "platform/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/render/SpriteRenderer.h"

DOUSE_COMPONENT(Gem) {
  t.Field("Coins", &Gem::Coins);
  t.Field("Renderer", &Gem::Renderer);
}

void Gem::Start() {
  Invoke("PlayIdleAnim", Random::Range(0.0f, 2.8f), [this] { PlayIdleAnim(); });
}

void Gem::OnTriggerEnter(Collider* other) {
  if (!m_got && other) Got(other->Object());
}

void Gem::OnTriggerStay(Collider* other) {
  if (!m_got && other) Got(other->Object());
}

void Gem::Got(SceneObject* other) {
  if (!other || other->Layer() != 4) return;
  CancelInvoke("PlayIdleAnim");
  if (GamePlay* game = GamePlay::Instance()) game->CoinsGet += Coins;
  m_got = true;
  if (Renderer) Renderer->SetEnabled(false);
}
