// The plain clip player: named clips on one object, each with its own time and speed, played one at a
// time in game time (a time scale of 0 holds them). A clip that does not loop stops at its end, keeping
// its end pose; Stop() rewinds the time but leaves the pose as it is.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/anim/ClipPlayback.h"

class Animation : public Component {
 public:
  std::vector<std::string> Clips;  // names or resource paths (see Clip::Get)
  std::string DefaultClip;         // empty: the first of Clips
  bool PlayAutomatically = true;   // plays the default clip each time it is enabled

  // A clip made in code; kept under its name so copies of this component find it.
  void AddClip(std::shared_ptr<const Clip> clip);

  bool Play();  // the default clip
  // Stops the others and plays `name` from its current time. False when there is no such clip.
  bool Play(const std::string& name);
  void Stop();  // every clip, rewound to 0
  void Stop(const std::string& name);
  bool IsPlaying() const;
  bool IsPlaying(const std::string& name) const;
  void SetTime(const std::string& name, float seconds);
  void SetNormalizedTime(const std::string& name, float t);
  void SetSpeed(const std::string& name, float speed);
  float GetTime(const std::string& name) const;
  float GetNormalizedTime(const std::string& name) const;
  bool HasClip(const std::string& name) const;
  // Puts the pose of every playing clip at its current time on the object, now.
  void Sample();

  // Shows the default clip's pose at t (0..1) without leaving it playing.
  void MoveToNormalizedTime(float t);
  // Starts the default clip again from its first frame, as if the component had just been enabled.
  void PlayFromStart();
  const std::string& DefaultClipName() const;

  void Step(float dt);
  static void StepAll(float dt);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct State {
    std::string name;
    ClipPlayback playback;
    float speed = 1;
    bool playing = false;
  };
  void EnsureStates() const;
  State* Find(const std::string& name);
  const State* Find(const std::string& name) const;

  mutable std::vector<State> m_states;
  mutable std::vector<std::string> m_loaded;  // the Clips the states were made from
};
