/*
 * Moves a clip's clock forward, raises the events it passes and then shows the pose. The clock
 * runs on past the clip's length, and LocalTime wraps or holds it for sampling. Event handlers may
 * destroy the target or start another clip, so Advance checks both before it samples.
 */
#include "platform/anim/ClipPlayback.h"

#include <algorithm>
#include <cmath>

#include "platform/Ref.h"
#include "platform/SceneObject.h"

namespace {
// A step spanning more passes than this raises the events of the last ones only.
constexpr double kMaxPassesPerStep = 64;
}

void ClipPlayback::Start(float time) {
  m_time = std::max(0.0f, time);
  // Events at time 0 fire only when playback starts there.
  m_includeStart = m_time <= 0;
}

float ClipPlayback::LocalTime() const {
  float len = Length();
  if (len <= 0) return 0;
  if (!Looping()) return std::min(m_time, len);
  float t = std::fmod(m_time, len);
  return t < 0 ? t + len : t;
}

float ClipPlayback::NormalizedTime() const {
  float len = Length();
  if (len <= 0) return 1;
  return m_time / len;
}

void ClipPlayback::Sample(SceneObject* target) const {
  if (Source && target) Source->Sample(target, LocalTime());
}

bool ClipPlayback::Advance(SceneObject* target, float dt) {
  if (!Source) return false;
  // Held here: an event handler may start another clip on this playback.
  std::shared_ptr<const ::Clip> clip = Source;
  dt = std::max(0.0f, dt);
  const float len = clip->Length;
  const float from = m_time;
  const float to = m_time + dt;
  const bool includeStart = m_includeStart;
  const bool wasAtEnd = AtEnd();
  // Stored before any event is raised, so a handler's Start is not overwritten.
  m_time = to;
  m_includeStart = false;

  Ref<SceneObject> alive = target;
  if (!clip->Events.empty() && target) {
    if (!clip->Loop || len <= 0) {
      clip->RaiseEvents(target, std::min(from, len), std::min(to, len), includeStart);
    } else {
      // Splits the step by pass: with length 1, going from 0.8 to 2.3 covers 0.8 to 1, 0 to 1 and
      // 0 to 0.3.
      double k0 = std::floor(double(from) / len), k1 = std::floor(double(to) / len);
      double first = std::max(k0, k1 - kMaxPassesPerStep);
      for (double k = first; k <= k1; k++) {
        float lo = k == k0 ? float(from - k * len) : 0.0f;
        float hi = k == k1 ? float(to - k * len) : len;
        bool inclusive = k != k0 || includeStart;
        clip->RaiseEvents(target, lo, hi, inclusive);
        if (!alive) return false;
      }
    }
  }
  if (!alive || Source != clip) return false;
  Sample(target);
  // True only for the step that reaches the end.
  return !clip->Loop && !wasAtEnd && m_time >= len;
}
