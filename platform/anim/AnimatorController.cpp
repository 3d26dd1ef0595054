/*
 * Turns JSON or chained builder calls into the state machine an animator runs, and keeps loaded
 * and added controllers in one cache. FromJson reads the parameters first and hands the half-built
 * controller to ParseLayer, which reads states before transitions, so the names a transition uses
 * can be checked against what is already there. Get loads through FromJson and shares its cache
 * with Add. State and Transition append to the last layer without those checks, so they can be
 * called in either order.
 */
#include "platform/anim/AnimatorController.h"

#include <stdexcept>
#include <unordered_map>

#include "platform/Resources.h"

namespace {
// Built on first use, so Add also works from another file's static initialisers. The key is the
// controller's Name after Add, but the string asked for after Get.
std::unordered_map<std::string, std::shared_ptr<const AnimatorController>>& ControllerCache() {
  static std::unordered_map<std::string, std::shared_ptr<const AnimatorController>> cache;
  return cache;
}

AnimParamType ParseType(const std::string& s, const std::string& where) {
  if (s == "trigger") return AnimParamType::Trigger;
  if (s == "bool") return AnimParamType::Bool;
  if (s == "int") return AnimParamType::Int;
  if (s == "float") return AnimParamType::Float;
  throw std::runtime_error(where + ": unknown parameter type \"" + s + "\" (trigger, bool, int, float)");
}

ConditionMode ParseMode(const std::string& s, const std::string& where) {
  if (s == "true" || s == "if") return ConditionMode::If;
  if (s == "false" || s == "ifNot") return ConditionMode::IfNot;
  if (s == "greater") return ConditionMode::Greater;
  if (s == "less") return ConditionMode::Less;
  if (s == "equals") return ConditionMode::Equals;
  if (s == "notEqual") return ConditionMode::NotEqual;
  throw std::runtime_error(where + ": unknown condition mode \"" + s + "\"");
}

// The parameters must already be in `c`, since conditions are checked against them. Errors give
// the place by an index that counts from 0.
AnimLayer ParseLayer(const nlohmann::json& j, const std::string& where, const AnimatorController& c) {
  AnimLayer layer;
  layer.Name = j.value("name", "Base");
  layer.DefaultState = j.value("default", "");
  int n = 0;
  for (auto& s : j.value("states", nlohmann::json::array())) {
    std::string here = where + ": states[" + std::to_string(n++) + "]";
    AnimState st;
    if (!s.contains("name")) throw std::runtime_error(here + ": no name");
    st.Name = s["name"].get<std::string>();
    st.Speed = s.value("speed", 1.0f);
    if (s.contains("clip")) {
      const auto& clip = s["clip"];
      if (clip.is_string()) {
        try {
          st.Motion = Clip::Get(clip.get<std::string>());
        } catch (const ResourceLoadError& e) {
          throw std::runtime_error(here + ": clip " + e.what());
        }
      } else {
        // An inline clip does not enter the clip cache, so no other state can ask for it by name.
        st.Motion = Clip::FromJson(clip, here + ".clip");
      }
    }
    // Checked before the push, or the state would find itself. FindState returns the first match,
    // so a second state of that name could not be reached by it.
    if (layer.FindState(st.Name) >= 0) throw std::runtime_error(here + ": a second state \"" + st.Name + "\"");
    layer.States.push_back(std::move(st));
  }
  if (!layer.DefaultState.empty() && layer.FindState(layer.DefaultState) < 0)
    throw std::runtime_error(where + ": no default state \"" + layer.DefaultState + "\"");
  n = 0;
  for (auto& t : j.value("transitions", nlohmann::json::array())) {
    std::string here = where + ": transitions[" + std::to_string(n++) + "]";
    AnimTransition tr;
    tr.From = t.value("from", "*");
    tr.To = t.value("to", "");
    // The wildcard is not a state, so it skips the lookup.
    if (tr.From != "*" && layer.FindState(tr.From) < 0) throw std::runtime_error(here + ": no state \"" + tr.From + "\"");
    if (layer.FindState(tr.To) < 0) throw std::runtime_error(here + ": no state \"" + tr.To + "\"");
    tr.HasExitTime = t.value("hasExitTime", false);
    tr.ExitTime = t.value("exitTime", 1.0f);
    for (auto& cj : t.value("conditions", nlohmann::json::array())) {
      AnimCondition cond;
      cond.Param = cj.value("param", "");
      const AnimParam* p = c.FindParam(cond.Param);
      if (!p) throw std::runtime_error(here + ": no parameter \"" + cond.Param + "\"");
      // Without a mode, Mode stays at If, which suits a trigger or a bool; a number has to say how
      // it is compared.
      if (cj.contains("mode")) cond.Mode = ParseMode(cj["mode"].get<std::string>(), here);
      else if (p->Type == AnimParamType::Int || p->Type == AnimParamType::Float)
        throw std::runtime_error(here + ": a condition on \"" + cond.Param + "\" needs a mode");
      cond.Value = cj.value("value", 0.0f);
      tr.Conditions.push_back(cond);
    }
    if (tr.Conditions.empty() && !tr.HasExitTime)
      throw std::runtime_error(here + ": a transition needs conditions or an exit time");
    layer.Transitions.push_back(std::move(tr));
  }
  return layer;
}
}  // namespace

int AnimLayer::FindState(const std::string& name) const {
  for (size_t i = 0; i < States.size(); i++)
    if (States[i].Name == name) return int(i);
  return -1;
}

// Declaring a name again overwrites its type and default in place instead of adding a second
// entry.
AnimatorController& AnimatorController::Param(const std::string& name, AnimParamType type, float defaultValue) {
  for (auto& p : Parameters)
    if (p.Name == name) {
      p.Type = type;
      p.Default = defaultValue;
      return *this;
    }
  Parameters.push_back({name, type, defaultValue});
  return *this;
}

AnimatorController& AnimatorController::State(const std::string& name, std::shared_ptr<const Clip> clip, float speed) {
  if (Layers.empty()) Layers.emplace_back();
  Layers.back().States.push_back({name, std::move(clip), speed});
  return *this;
}

AnimatorController& AnimatorController::Transition(AnimTransition t) {
  if (Layers.empty()) Layers.emplace_back();
  Layers.back().Transitions.push_back(std::move(t));
  return *this;
}

// A parameter that already exists keeps its type and default, so a bool declared earlier can drive
// the transition too.
AnimatorController& AnimatorController::OnTrigger(const std::string& from, const std::string& trigger,
                                                  const std::string& to) {
  if (!FindParam(trigger)) Param(trigger, AnimParamType::Trigger);
  AnimTransition t;
  t.From = from;
  t.To = to;
  t.Conditions.push_back({trigger, ConditionMode::If, 0});
  return Transition(std::move(t));
}

AnimatorController& AnimatorController::AfterExit(const std::string& from, const std::string& to, float exitTime) {
  AnimTransition t;
  t.From = from;
  t.To = to;
  t.HasExitTime = true;
  t.ExitTime = exitTime;
  return Transition(std::move(t));
}

// The result points into Parameters, so it must not be kept across a Param call that adds an
// entry.
const AnimParam* AnimatorController::FindParam(const std::string& name) const {
  for (auto& p : Parameters)
    if (p.Name == name) return &p;
  return nullptr;
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& j, const std::string& source) {
  if (!j.is_object()) throw std::runtime_error(source + ": a controller is a JSON object");
  auto c = std::make_shared<AnimatorController>();
  try {
    c->Name = j.value("name", source);
    for (auto& p : j.value("parameters", nlohmann::json::array())) {
      if (!p.contains("name")) throw std::runtime_error(source + ": a parameter needs a name");
      // A boolean default is stored as 1 or 0, because Default is a float whatever the type.
      c->Param(p["name"].get<std::string>(), ParseType(p.value("type", "trigger"), source),
               p.contains("default") ? (p["default"].is_boolean() ? float(p["default"].get<bool>()) : p["default"].get<float>()) : 0.0f);
    }
    if (j.contains("layers")) {
      int n = 0;
      for (auto& l : j["layers"]) c->Layers.push_back(ParseLayer(l, source + ": layers[" + std::to_string(n++) + "]", *c));
    } else {
      // The root object doubles as the only layer, so a "name" in it names both the controller and
      // the layer.
      c->Layers.push_back(ParseLayer(j, source, *c));
    }
  } catch (const nlohmann::json::exception& e) {
    // Only JSON errors, such as a value of the wrong type, need the source added; the
    // runtime_errors thrown above pass through with it already in front.
    throw std::runtime_error(source + ": " + e.what());
  }
  return c;
}

// Entries go by the string asked for, so "Popup" and "Anim/Popup" can read the same file and still
// give two separate controllers.
std::shared_ptr<const AnimatorController> AnimatorController::Get(const std::string& nameOrPath) {
  auto& cache = ControllerCache();
  if (auto it = cache.find(nameOrPath); it != cache.end()) return it->second;
  std::string path = nameOrPath;
  if (!Resources::Exists(path) && Resources::Exists("Anim/" + nameOrPath)) path = "Anim/" + nameOrPath;
  nlohmann::json data = Resources::LoadJson(path);
  std::shared_ptr<const AnimatorController> c;
  try {
    c = FromJson(data, "Resources/" + path);
  } catch (const std::runtime_error& e) {
    throw ResourceLoadError({e.what()});
  }
  // Reached only after a good load, so a failed one is tried again on the next call.
  cache[nameOrPath] = c;
  return c;
}

// `c` must not be null, as its Name is the key. It replaces an entry of the same name, while
// holders of the old controller keep theirs.
std::shared_ptr<const AnimatorController> AnimatorController::Add(std::shared_ptr<const AnimatorController> c) {
  ControllerCache()[c->Name] = c;
  return c;
}

// Drops only the cache's own references. Controllers made in code have to be added again before
// Get can return them.
void AnimatorController::ClearCache() { ControllerCache().clear(); }
