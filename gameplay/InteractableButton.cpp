/*
 * Turns the first touch of water into one push: the cap sinks, the linked object's Interact runs,
 * and a flash appears at both ends. Pushes come from the button's own collision or from
 * InterButtonTrigger, and m_pushed lets only the first through.
 */
#include "gameplay/InteractableButton.h"

#include "framework/AutoDesactive.h"
#include "gameplay/GamePlay.h"
#include "gameplay/LayerPrefab.h"
#include "gameplay/PipeSpawnerSettings.h"
#include "platform/Prefab.h"
#include "platform/SceneObject.h"
#include "platform/TypeRegistry.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collision.h"

DOUSE_COMPONENT(InteractableButton) {
  t.Field("activateType", &InteractableButton::activateType);
  t.Field("interactableObj", &InteractableButton::interactableObj);
  t.Field("m_WaterLayer", &InteractableButton::m_WaterLayer);
}

namespace {
// Searching backwards from position 0 can match only at the start, so "Button_Blue2" passes for
// "Button_Blue".
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

void Flash(SceneObject* templ, SceneObject* at) {
  SceneObject* fx = Prefab::Instantiate(*templ, nullptr);
  fx->SetPosition(at->Position());
  if (auto* auto_ = fx->GetComponent<AutoDesactive>()) auto_->Init();
}
}  // namespace

// A link set in the level is kept; otherwise the first matching pipe found is taken.
void InteractableButton::Start() {
  // Blue buttons find their blue pipe by name when the level leaves the link empty.
  if (interactableObj || !StartsWith(Object()->Name(), "Button_Blue")) return;
  GamePlay* game = GamePlay::Instance();
  if (!game || !game->Level) return;
  for (auto* s : game->Level->Object()->GetComponentsInChildren<PipeSpawnerSettings>())
    if (StartsWith(s->Object()->Name(), "WaterPipe_Blue")) {
      interactableObj = s;
      return;
    }
}

void InteractableButton::OnCollisionEnter(const Collision& c) {
  if (!m_pushed && c.object && c.object->Layer() == m_WaterLayer) Push();
}

void InteractableButton::Push() {
  if (m_pushed) return;
  if (auto* anim = Object()->GetComponentInChildren<Animator>()) anim->SetTrigger("PushButton");
  // Set before Interact, so a push arriving while the target reacts does nothing.
  m_pushed = true;
  InteractableObject* target = interactableObj.Get();
  // A button without a target still sinks, but shows no flash.
  if (!target) return;
  target->Interact();
  GamePlay* game = GamePlay::Instance();
  if (game && game->ButtonAnimOnPushPrefab) {
    Flash(game->ButtonAnimOnPushPrefab.Get(), Object());
    Flash(game->ButtonAnimOnPushPrefab.Get(), target->GetButtonAnimPosition());
  }
}
