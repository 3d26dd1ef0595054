/*
 * Keeps the set of sources that pause the game and announces when it turns from empty to non-empty
 * or back. SetPaused changes the set, then holds or releases game time, tells the components and
 * last invokes the signal. The script verb takes the same route as a real pause, and a dump
 * provider reports the state.
 */
#include "platform/Application.h"

#include <vector>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Ref.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/ScriptRunner.h"
#include "platform/Time.h"

namespace {
constexpr const char* kTimeHold = "application";

void AddDump() {
  // Reached from the verb's registration and from each SetPaused; the flag keeps the provider from
  // being added twice.
  static bool added = false;
  if (added) return;
  added = true;
  Engine::Get().AddDumpProvider([](nlohmann::json& j) { j["appPaused"] = Application::IsPaused(); });
}

// `apppause on|off` in the automation script: the window loses its focus, or gets it back.
[[maybe_unused]] const bool kVerb = [] {
  AddDump();
  ScriptRunner::AddVerb("apppause", {1, 1,
                                     [](const std::vector<std::string>& a) -> std::string {
                                       return a[0] == "on" || a[0] == "off"
                                                  ? ""
                                                  : "apppause takes on or off, not \"" + a[0] + "\"";
                                     },
                                     [](ScriptRunner&, const ScriptCommand& c) -> ScriptTask {
                                       // Uses the window's own source, so "off" leaves a pause by
                                       // another source in place.
                                       Application::SetPaused(c.args[0] == "on", Application::kWindow);
                                       co_return;
                                     }});
  return true;
}();
}  // namespace

// Being a set, it holds a source once however often it pauses, and one release removes it.
std::set<std::string>& Application::Sources() {
  static std::set<std::string> sources;
  return sources;
}

bool Application::IsPaused() { return !Sources().empty(); }

bool Application::IsPausedBesides(const std::string& source) {
  for (const std::string& s : Sources())
    if (s != source) return true;
  return false;
}

Signal<bool>& Application::PauseChanged() {
  static Signal<bool> signal;
  return signal;
}

void Application::SetPaused(bool paused, const std::string& source) {
  AddDump();
  bool was = IsPaused();
  if (paused) Sources().insert(source);
  else Sources().erase(source);
  // Only a change of the overall state goes on. With window on, ad on, window off, ad off, just
  // the first and last calls pass.
  if (IsPaused() == was) return;
  // Out of sight the game stands still, as a phone runs no frame of an app in the background.
  if (paused) Time::Hold(kTimeHold);
  else Time::Release(kTimeHold);
  Log::Info(paused ? "application paused (" + source + ")" : "application resumed (" + source + ")");
  // Taken first: a handler may add or destroy components while the others hear it.
  std::vector<Ref<Component>> hearers;
  for (SceneObject* root : Scene::Current().Roots())
    for (Component* c : root->GetComponentsInChildren<Component>()) hearers.push_back(c);
  // An earlier handler may have destroyed or disabled a component on the list, so each is checked
  // just before its call.
  for (auto& ref : hearers)
    if (Component* c = ref.Get(); c && c->IsActiveAndEnabled()) c->OnApplicationPause(paused);
  PauseChanged().Invoke(paused);
}

void Application::ResetForTests() {
  // Releases the time hold only if SetPaused took it, so the two stay paired.
  if (IsPaused()) Time::Release(kTimeHold);
  Sources().clear();
}
