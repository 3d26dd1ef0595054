// One clip being played on an object: its time, and the events passed on the way.
//
// Time runs on across loops (2.5 on a looping clip of length 1 is halfway through the third pass), so
// an event is raised once for every pass over its time, however large the step.
#pragma once
#include <memory>

#include "platform/anim/Clip.h"

class SceneObject;

class ClipPlayback {
 public:
  std::shared_ptr<const ::Clip> Source;

  // Jumps to `time` (seconds) without raising anything; an event at exactly that time is raised by the
  // next Advance only when `time` is 0 (a pass that starts there takes it).
  void Start(float time);
  // Moves on by dt >= 0 seconds, raising the events passed on `target`, and puts the pose on it.
  // Returns true when a clip that does not loop reached its end in this call.
  bool Advance(SceneObject* target, float dt);
  void Sample(SceneObject* target) const;

  float Time() const { return m_time; }  // seconds since the start, across loops
  float LocalTime() const;               // in the clip: 0..Length
  float Length() const { return Source ? Source->Length : 0; }
  bool Looping() const { return Source && Source->Loop; }
  // Passes done plus the fraction of the current one; a clip that does not loop goes past 1 as time
  // goes on (its pose stays at the end).
  float NormalizedTime() const;
  bool AtEnd() const { return !Looping() && m_time >= Length(); }

 private:
  float m_time = 0;
  bool m_includeStart = true;
};
