// The state machine an Animator runs: parameters, and layers of named states (each a clip with a speed)
// joined by transitions.
//
// Data under Resources/Anim/ (e.g. "Anim/Popup"):
//   {"parameters": [{"name": "Close", "type": "trigger"}, {"name": "Coins", "type": "int", "default": 0}],
//    "layers": [{"name": "Base", "default": "Opening",
//      "states": [{"name": "Opening", "clip": "PopupOpen", "speed": 1},
//                 {"name": "Idle", "clip": {...an inline clip...}}],
//      "transitions": [{"from": "Opening", "to": "Idle", "hasExitTime": true, "exitTime": 1},
//                      {"from": "*", "to": "Closing", "conditions": [{"param": "Close"}]},
//                      {"from": "Idle", "to": "Rich", "conditions": [{"param": "Coins", "mode": "greater", "value": 9}]}]}]}
// One layer may be written at the top level instead ("default", "states", "transitions"). A "from" of "*"
// is any state. A condition on a trigger or a bool without "mode" wants it set/true; modes: "true",
// "false", "greater", "less", "equals", "notEqual".
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/anim/Clip.h"

enum class AnimParamType { Trigger, Bool, Int, Float };
enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimParam {
  std::string Name;
  AnimParamType Type = AnimParamType::Trigger;
  float Default = 0;
};

struct AnimCondition {
  std::string Param;
  ConditionMode Mode = ConditionMode::If;
  float Value = 0;
};

struct AnimTransition {
  std::string From;  // "*": from any state (but not into itself)
  std::string To;
  std::vector<AnimCondition> Conditions;
  bool HasExitTime = false;
  float ExitTime = 1;  // normalized time of the state it leaves
};

struct AnimState {
  std::string Name;
  std::shared_ptr<const Clip> Motion;  // null: an empty state that holds the pose
  float Speed = 1;
};

struct AnimLayer {
  std::string Name = "Base";
  std::string DefaultState;  // empty: the first state
  std::vector<AnimState> States;
  std::vector<AnimTransition> Transitions;
  int FindState(const std::string& name) const;
};

class AnimatorController {
 public:
  std::string Name;
  std::vector<AnimParam> Parameters;
  std::vector<AnimLayer> Layers;

  // Building in code; State and Transition go to the last layer (made when there is none).
  AnimatorController& Param(const std::string& name, AnimParamType type, float defaultValue = 0);
  AnimatorController& State(const std::string& name, std::shared_ptr<const Clip> clip, float speed = 1);
  AnimatorController& Transition(AnimTransition t);
  // A trigger transition, declaring the trigger when it is new.
  AnimatorController& OnTrigger(const std::string& from, const std::string& trigger, const std::string& to);
  // A transition taken when `from` reaches exitTime.
  AnimatorController& AfterExit(const std::string& from, const std::string& to, float exitTime = 1);

  const AnimParam* FindParam(const std::string& name) const;

  static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& data, const std::string& source);
  // One kept with Add, else loaded from Resources (the path as given, then "Anim/<name>") and kept.
  // Throws ResourceLoadError naming the file.
  static std::shared_ptr<const AnimatorController> Get(const std::string& nameOrPath);
  static std::shared_ptr<const AnimatorController> Add(std::shared_ptr<const AnimatorController> c);
  static void ClearCache();
};
