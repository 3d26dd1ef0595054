// A camera shake with a white flash. The camera turns about the vertical axis by a random angle each
// frame, the strength dying away with the remaining measure; a call during a shake strengthens and
// lengthens it. Our camera looks straight at the plane of the level, so a turn of a degrees shows as the
// view sliding sideways by kDistance * tan(a) from where the camera stood when the component started.
#pragma once
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

class SpriteRenderer;

class CameraShake : public Component {
 public:
  static constexpr float kDistance = 10;  // world units from the camera to the level's plane

  Ref<SpriteRenderer> Flash;  // full-screen, shown during the shake
  bool debugMode = false;     // shake once when the component starts
  float shakeAmount = 0;      // degrees of turn about the vertical axis
  float shakeDuration = 0;    // remaining measure; the shake ends at 0.01 or below
  float shakePercentage = 0;
  float startAmount = 0, startDuration = 0;
  bool isRunning = false;
  bool smooth = false;
  float smoothAmount = 5;
  float defaultShake = 0, defaultDuration = 0;
  float cameraXRot = 0;

  void Start() override;

  void ShakeCamera();
  void ShakeCamera(float amount, float duration);
  // A fresh shake with the configured strength and measure.
  void ShakeIt();

  // The camera's current turn about the vertical axis, in degrees.
  float Yaw() const { return m_yaw; }

 private:
  Routine Shake();
  void ApplyYaw();

  float m_yaw = 0;
  Vec3 m_base;
  bool m_baseKnown = false;
};
