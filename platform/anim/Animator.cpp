/*
 * Runs a state machine for each layer of a controller: a layer has one current state whose clip
 * poses the object, and transitions move it on by parameters and elapsed time. The controller is
 * loaded by name when first needed and again when the Controller field changes. Step advances a
 * layer's clip, which may raise events, and then tries that layer's transitions. Parameters of all
 * types share one map of floats.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/TypeRegistry.h"

DOUSE_COMPONENT(Animator) {
  t.Field("Controller", &Animator::Controller);
  t.Field("UpdateMode", &Animator::UpdateMode);
  t.Field("Speed", &Animator::Speed);
  t.Field("KeepStateOnDisable", &Animator::KeepStateOnDisable);
}

namespace {
std::vector<Animator*>& Animators() {
  static std::vector<Animator*> list;
  return list;
}
}  // namespace

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  m_controller = std::move(controller);
  if (m_controller && !m_controller->Name.empty()) {
    AnimatorController::Add(m_controller);
    Controller = m_controller->Name;
  }
  // Marks the name as loaded, so EnsureController keeps this controller instead of fetching one by
  // name. It works for an unnamed controller too, as the field then keeps its old text.
  m_loadedName = Controller;
  Restart();
}

const AnimatorController* Animator::GetController() {
  EnsureController();
  return m_controller.get();
}

bool Animator::EnsureController() {
  if (m_controller && m_loadedName == Controller) return true;
  m_loadedName = Controller;
  m_controller = nullptr;
  // The layers hold state indices into the controller just dropped, so they go with it even if the
  // new one fails to load.
  m_layers.clear();
  if (Controller.empty()) return false;
  try {
    m_controller = AnimatorController::Get(Controller);
  } catch (const ResourceLoadError& e) {
    Log::Error("Animator on " + Object()->Path() + ": " + e.what());
    return false;
  }
  Restart();
  return true;
}

void Animator::Restart() {
  m_layers.clear();
  // Parameter values do not survive a restart, so values meant for a controller must be set after
  // it has been loaded.
  m_params.clear();
  if (!m_controller) return;
  // A trigger starts unset whatever its Default says.
  for (auto& p : m_controller->Parameters) m_params[p.Name] = p.Type == AnimParamType::Trigger ? 0 : p.Default;
  m_layers.resize(m_controller->Layers.size());
  for (size_t i = 0; i < m_layers.size(); i++) {
    const AnimLayer& layer = m_controller->Layers[i];
    // Without a named default the first state is used. A layer with no states, or with a default
    // name that is not found, is not entered.
    int s = layer.DefaultState.empty() ? (layer.States.empty() ? -1 : 0) : layer.FindState(layer.DefaultState);
    if (s >= 0) Enter(int(i), s, 0);
  }
}

void Animator::Enter(int layer, int state, float normalizedTime) {
  LayerRun& run = m_layers[size_t(layer)];
  const AnimState& st = m_controller->Layers[size_t(layer)].States[size_t(state)];
  run.state = state;
  // Goes up on every entry, even into the same state, so Step can tell that a handler played
  // something when the state index looks unchanged.
  run.generation++;
  run.playback.Source = st.Motion;
  // normalizedTime is a share of the motion's length: 0.25 on a 2 second clip starts it at 0.5
  // seconds.
  run.playback.Start(normalizedTime * run.playback.Length());
  // Poses the object at once, so the old state's pose does not linger until the next step.
  run.playback.Sample(Object());
}

bool Animator::HasState(const std::string& state, int layer) {
  if (!EnsureController() || layer < 0 || layer >= int(m_layers.size())) return false;
  return m_controller->Layers[size_t(layer)].FindState(state) >= 0;
}

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
  if (!EnsureController()) {
    Log::Warning("Animator on " + Object()->Path() + " has no controller to play \"" + state + "\"");
    return;
  }
  if (layer < 0 || layer >= int(m_layers.size())) {
    Log::Warning("Animator on " + Object()->Path() + ": no layer " + std::to_string(layer));
    return;
  }
  int s = m_controller->Layers[size_t(layer)].FindState(state);
  if (s < 0) {
    Log::Warning("Animator on " + Object()->Path() + ": no state \"" + state + "\"");
    return;
  }
  Enter(layer, s, normalizedTime);
  // Not yet live (disabled, or created in the same instantiation but not enabled yet): the state played
  // here must survive the coming enable instead of being reset to the default state.
  if (!m_live) m_playedWhileDisabled = true;
}

// The setters do not ask the controller, so a name it lacks is stored as well. Reading a name that
// was never set gives 0 or false.
void Animator::SetTrigger(const std::string& name) { m_params[name] = 1; }
void Animator::ResetTrigger(const std::string& name) { m_params[name] = 0; }
bool Animator::GetTrigger(const std::string& name) const { return GetFloat(name) != 0; }
void Animator::SetBool(const std::string& name, bool v) { m_params[name] = v ? 1.0f : 0.0f; }
bool Animator::GetBool(const std::string& name) const { return GetFloat(name) != 0; }
void Animator::SetInteger(const std::string& name, int v) { m_params[name] = float(v); }
// Rounds to the nearest whole number, so 2.9999 reads as 3 and not 2.
int Animator::GetInteger(const std::string& name) const { return int(std::lround(GetFloat(name))); }
void Animator::SetFloat(const std::string& name, float v) { m_params[name] = v; }
float Animator::GetFloat(const std::string& name) const {
  auto it = m_params.find(name);
  return it == m_params.end() ? 0.0f : it->second;
}

const AnimState* Animator::StateOf(int layer) const {
  if (!m_controller || layer < 0 || layer >= int(m_layers.size())) return nullptr;
  int s = m_layers[size_t(layer)].state;
  return s < 0 ? nullptr : &m_controller->Layers[size_t(layer)].States[size_t(s)];
}

std::string Animator::GetCurrentState(int layer) const {
  const AnimState* s = StateOf(layer);
  return s ? s->Name : std::string();
}

float Animator::GetNormalizedTime(int layer) const { return GetCurrentStateInfo(layer).NormalizedTime; }

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
  AnimatorStateInfo info;
  const AnimState* s = StateOf(layer);
  if (!s) return info;
  const ClipPlayback& p = m_layers[size_t(layer)].playback;
  info.Name = s->Name;
  info.NormalizedTime = p.NormalizedTime();
  info.Length = p.Length();
  info.Loop = p.Looping();
  return info;
}

bool Animator::Holds(const AnimCondition& c) const {
  float v = GetFloat(c.Param);
  switch (c.Mode) {
    case ConditionMode::If: return v != 0;
    case ConditionMode::IfNot: return v == 0;
    case ConditionMode::Greater: return v > c.Value;
    case ConditionMode::Less: return v < c.Value;
    case ConditionMode::Equals: return v == c.Value;
    case ConditionMode::NotEqual: return v != c.Value;
  }
  return false;
}

// Takes at most one transition per call, the first in list order that fits, so the order in the
// controller is the priority.
void Animator::TakeTransition(int layer) {
  const AnimLayer& l = m_controller->Layers[size_t(layer)];
  LayerRun& run = m_layers[size_t(layer)];
  if (run.state < 0) return;
  const std::string& current = l.States[size_t(run.state)].Name;
  for (const AnimTransition& t : l.Transitions) {
    // "*" leaves from any state except its own target; otherwise a condition that stays true would
    // restart the target at every step. Other transitions need From to be the current state.
    if (t.From == "*" ? t.To == current : t.From != current) continue;
    // With an ExitTime of 0.9, a 2 second clip on its first pass holds the transition back until
    // 1.8 seconds.
    if (t.HasExitTime && run.playback.NormalizedTime() < t.ExitTime) continue;
    if (!std::all_of(t.Conditions.begin(), t.Conditions.end(), [&](const AnimCondition& c) { return Holds(c); }))
      continue;
    // Triggers are used up only after all conditions have held, so a trigger blocked by another
    // condition stays set for a later step. Other parameter types keep their values.
    for (const AnimCondition& c : t.Conditions) {
      const AnimParam* p = m_controller->FindParam(c.Param);
      if (p && p->Type == AnimParamType::Trigger) m_params[c.Param] = 0;
    }
    int to = l.FindState(t.To);
    if (to >= 0) Enter(layer, to, 0);
    return;
  }
}

void Animator::Step(float dt) {
  if (!EnsureController()) return;
  Ref<Animator> self = this;
  for (size_t i = 0; i < m_layers.size(); i++) {
    const AnimState* s = StateOf(int(i));
    if (!s) continue;
    uint64_t generation = m_layers[i].generation;
    // Both speeds scale the step: dt 0.02 with Speed 2 and a state speed of 1.5 advances the clip
    // by 0.06 seconds.
    m_layers[i].playback.Advance(Object(), dt * Speed * s->Speed);
    // An event handler may have destroyed us, swapped the controller or played another state.
    if (!self || i >= m_layers.size()) return;
    // A handler has already entered a state here. Trying transitions now could move the layer off
    // it before it has advanced at all.
    if (m_layers[i].generation != generation) continue;
    TakeTransition(int(i));
  }
}

void Animator::StepAll(float dt, float unscaledDt) {
  // Handlers can create, disable or destroy animators during the walk, so it runs over Refs in a
  // copy and checks each one again.
  std::vector<Ref<Animator>> snapshot(Animators().begin(), Animators().end());
  for (auto& r : snapshot)
    if (Animator* a = r.Get(); a && a->IsActiveAndEnabled())
      a->Step(a->UpdateMode == AnimatorUpdateMode::UnscaledTime ? unscaledDt : dt);
}

// Returns a copy of the list, but its pointers are plain ones and hold only while the animators
// live.
std::vector<Animator*> Animator::Active() { return Animators(); }

void Animator::OnEnable() {
  m_live = true;
  Animators().push_back(this);
  // An enable normally starts the layers and parameters over. A state played while disabled is
  // kept for this one enable, after which the mark is cleared. If the controller is not loaded yet
  // or its name has changed, EnsureController loads it, and that restarts the layers in either
  // case.
  bool kept = KeepStateOnDisable || m_playedWhileDisabled;
  m_playedWhileDisabled = false;
  if (m_controller && m_loadedName == Controller && !kept) Restart();
  else EnsureController();
}

void Animator::OnDisable() {
  m_live = false;
  auto& list = Animators();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// Can run after an earlier OnDisable: erasing an absent entry changes nothing, and no destroyed
// animator stays in the list.
void Animator::OnDestroy() { OnDisable(); }
