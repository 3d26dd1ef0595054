// Runs an AnimatorController on its object: each layer plays its current state's clip, and transitions
// move it on when their conditions hold. Triggers stay set until a transition that tests them is taken
// (or ResetTrigger). A disabled animator does not advance; Play still shows a pose at once.
//
// On enable the animator starts again from the default states with the parameters at their defaults,
// unless KeepStateOnDisable, or a state was played while it was disabled.
#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Component.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/ClipPlayback.h"

enum class AnimatorUpdateMode { Normal = 0, UnscaledTime = 1 };

struct AnimatorStateInfo {
  std::string Name;          // empty when the layer has no state
  float NormalizedTime = 0;  // passes plus fraction; beyond 1 once a clip that does not loop is over
  float Length = 0;          // seconds of the clip
  bool Loop = false;
};

class Animator : public Component {
 public:
  std::string Controller;  // a controller's name or resource path
  AnimatorUpdateMode UpdateMode = AnimatorUpdateMode::Normal;
  float Speed = 1;
  bool KeepStateOnDisable = false;

  // Also keeps the controller under its name, so copies of this animator find it.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* GetController();

  // Shows `state` at normalizedTime (1: its end pose) inside this call, and plays on from there.
  void Play(const std::string& state, int layer = 0, float normalizedTime = 0);
  bool HasState(const std::string& state, int layer = 0);

  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool GetTrigger(const std::string& name) const;
  void SetBool(const std::string& name, bool v);
  bool GetBool(const std::string& name) const;
  void SetInteger(const std::string& name, int v);
  int GetInteger(const std::string& name) const;
  void SetFloat(const std::string& name, float v);
  float GetFloat(const std::string& name) const;

  std::string GetCurrentState(int layer = 0) const;
  float GetNormalizedTime(int layer = 0) const;
  AnimatorStateInfo GetCurrentStateInfo(int layer = 0) const;
  bool IsInState(const std::string& state, int layer = 0) const { return GetCurrentState(layer) == state; }
  int LayerCount() const { return int(m_layers.size()); }

  // Moves every layer on by dt seconds of this animator's clock (before Speed), then takes a transition
  // whose conditions hold. The animation module calls it each frame.
  void Step(float dt);
  static void StepAll(float dt, float unscaledDt);
  static std::vector<Animator*> Active();  // enabled ones, in the order they were enabled

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct LayerRun {
    int state = -1;
    ClipPlayback playback;
    uint64_t generation = 0;  // bumps whenever the layer changes state
  };
  bool EnsureController();
  void Restart();
  void Enter(int layer, int state, float normalizedTime);
  bool Holds(const AnimCondition& c) const;
  void TakeTransition(int layer);
  const AnimState* StateOf(int layer) const;

  std::shared_ptr<const AnimatorController> m_controller;
  std::string m_loadedName;
  std::vector<LayerRun> m_layers;
  std::unordered_map<std::string, float> m_params;
  bool m_playedWhileDisabled = false;
  bool m_live = false;  // between OnEnable and OnDisable
};
