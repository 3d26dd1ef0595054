/*
 * Runs a shake as one routine driven by shared fields. The ShakeCamera calls set the strength, the
 * measure and their starting values, and start the routine only if isRunning is false; otherwise
 * the running loop picks up the new values on its next frame. Each frame derives the strength from
 * the measure left and turns it into a sideways shift.
 */
#include "gameplay/CameraShake.h"

#include <cmath>

#include "platform/Random.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/TypeRegistry.h"
#include "platform/anim/Sequence.h"
#include "platform/anim/Tween.h"
#include "platform/render/SpriteRenderer.h"

DOUSE_COMPONENT(CameraShake) {
  t.Field("Flash", &CameraShake::Flash);
  t.Field("debugMode", &CameraShake::debugMode);
  t.Field("shakeAmount", &CameraShake::shakeAmount);
  t.Field("shakeDuration", &CameraShake::shakeDuration);
  t.Field("smooth", &CameraShake::smooth);
  t.Field("smoothAmount", &CameraShake::smoothAmount);
  t.Operation("ShakeIt", &CameraShake::ShakeIt);
}

namespace {
constexpr float kDecay = 5.5f;
constexpr float kFlashFade = 0.6f;
}  // namespace

void CameraShake::Start() {
  m_base = Object()->LocalPosition();
  m_baseKnown = true;
  if (debugMode) ShakeCamera();
  defaultShake = shakeAmount;
  defaultDuration = shakeDuration;
  cameraXRot = 0;  // the camera looks straight at the plane
}

void CameraShake::ShakeCamera() {
  startAmount = shakeAmount;
  startDuration = shakeDuration;
  if (!isRunning) StartRoutine(Shake());
}

// Adds to what is left and makes the sum the new full measure: 0.5 left plus 1 gives 1.5, and the
// strength fraction goes back to 1.
void CameraShake::ShakeCamera(float amount, float duration) {
  shakeAmount += amount;
  shakeDuration += duration;
  startAmount = shakeAmount;
  startDuration = shakeDuration;
  if (!isRunning) StartRoutine(Shake());
}

void CameraShake::ShakeIt() {
  // Zeroed first because the call below adds, so the shake gets exactly the defaults and no
  // remainder.
  shakeAmount = 0;
  shakeDuration = 0;
  ShakeCamera(defaultShake, defaultDuration);
}

void CameraShake::ApplyYaw() {
  if (!m_baseKnown) {
    m_base = Object()->LocalPosition();
    m_baseKnown = true;
  }
  Vec3 p = m_base;
  // Always offset from the stored base, so shifts never pile up; a yaw of 5 degrees moves x by
  // about 0.87.
  p.x += kDistance * std::tan(m_yaw * kDeg2Rad);
  Object()->SetLocalPosition(p);
}

Routine CameraShake::Shake() {
  isRunning = true;
  if (SpriteRenderer* flash = Flash.Get()) {
    flash->Object()->SetActive(true);
    flash->Color = Color::White();
    // The callback runs later, when the flash may be gone, so it holds a Ref and tests it.
    Ref<SpriteRenderer> ref = flash;
    auto s = Tween::NewSequence();
    s->Append(Tween::Color(flash->Object(), Color(1, 1, 1, 0.5f), kFlashFade))->AppendCallback([ref] {
      if (ref) ref->Object()->SetActive(false);
    });
    s->SetUpdate(true);
  }
  while (shakeDuration > 0.01f) {
    float dt = Time::DeltaTime();
    float a = Random::InsideUnitSphere().y * shakeAmount;
    shakePercentage = startDuration > 0 ? shakeDuration / startDuration : 0;
    shakeAmount = startAmount * shakePercentage;
    // Decay is proportional, so the measure is not in seconds: at dt = 0.02 each frame takes off
    // 11%, and a measure of 1 ends after about 40 frames, or 0.8 s.
    shakeDuration = Mathf::Lerp(shakeDuration, 0, dt * kDecay);
    m_yaw = smooth ? Mathf::Lerp(m_yaw, a, dt * smoothAmount) : a;
    ApplyYaw();
    co_await NextFrame();
  }
  if (Flash) Flash->Object()->SetActive(false);
  isRunning = false;
}
