/*
 * Ties the animation systems to the engine's frame loop through one static module, which Install
 * adds and Uninstall removes. Both test the installed flag first, so a repeated call does nothing.
 */
#include "platform/anim/AnimModule.h"

#include "platform/SceneObject.h"
#include "platform/anim/AnimEvents.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Tween.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/render/Renderer.h"

namespace {
bool g_animInstalled = false;

AnimModule& TheAnimModule() {
  static AnimModule module;
  return module;
}
}  // namespace

void AnimModule::Install() {
  if (g_animInstalled) return;
  g_animInstalled = true;
  Engine::Get().AddModule(&TheAnimModule(), kModuleOrder);
  // Stays true across Uninstall, so a second Install does not add the dump provider twice. The
  // provider tests g_animInstalled itself and writes nothing while the module is out.
  static bool dumpAdded = false;
  if (!dumpAdded) {
    dumpAdded = true;
    Engine::Get().AddDumpProvider([](nlohmann::json& j) {
      if (!g_animInstalled) return;
      nlohmann::json states = nlohmann::json::object();
      for (Animator* a : Animator::Active()) states[a->Object()->Path()] = a->GetCurrentState();
      j["anim"] = {{"tweens", Tween::ActiveCount()}, {"animators", states}};
    });
  }
}

void AnimModule::Uninstall() {
  if (!g_animInstalled) return;
  g_animInstalled = false;
  Engine::Get().RemoveModule(&TheAnimModule());
  Tween::KillAll();
  AnimEvents::Clear();
}

bool AnimModule::Installed() { return g_animInstalled; }

void AnimModule::OnAnimate(float dt, float unscaledDt) {
  // The order matters when two systems write the same property in one frame: the later one's value
  // stays.
  Tween::UpdateAll(dt, unscaledDt);
  Animator::StepAll(dt, unscaledDt);
  Animation::StepAll(dt);
  ParticleSystem::SimulateAll(dt);
}

void AnimModule::OnDraw() {
  if (Renderer::Get().Running()) ParticleSystem::SubmitAll();
}
