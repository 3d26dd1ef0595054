// Short haptic buzzes through the game's native vibration plugin. A light shake starts a cool-down of
// vibratorTimeDelay seconds of game time during which further light shakes are dropped.
#pragma once
#include "platform/Component.h"

class VibratorAndroid : public Component {
 public:
  static VibratorAndroid* Instance();

  float vibratorTimeDelay = 0.15f;  // seconds

  void Awake() override;
  void OnDestroy() override;

  // Starts the cool-down; only on Android does the plugin buzz (wait 15 ms, vibrate 30 ms).
  void PlayLightShake();
  void ShowLightShake();
  // The cool-down is over.
  void InvokeTime();
  // One buzz along [time, amplitude] read as off/on milliseconds; asks the plugin wherever it runs.
  void Vibrator(long time, int amplitude);

  // A light shake may start now.
  bool IsVibratoring() const { return m_isVibratoring; }

 private:
  void Buzz(long off, long on);

  bool m_isVibratoring = true;
};
