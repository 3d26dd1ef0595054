// The game's vibration entry points. Every one does nothing while the profile's vibration switch is off.
// The light ones share VibratorAndroid's cool-down, so a burst of requests gives one short buzz.
#pragma once

class Vibrator {
 public:
  Vibrator() = delete;

  static void VibratorLight();
  static void VibratorMedium();
  static void ImpactLight();
  static void VibratorDraw();
  // The engine's plain device vibration.
  static void Vibrate();
  // Kept as entry points; they vibrate nothing.
  static void VibratorHeavy();
  static void VibrateDefault();
};
