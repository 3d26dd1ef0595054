#include "device/Vibrator.h"

#include "data/Game.h"
#include "data/User.h"
#include "device/VibratorAndroid.h"
#include "platform/device/DeviceInfo.h"

namespace {
bool Enabled() { return Game::User().VibratorEnable.Value(); }

// A light shake, unless one is still cooling down. Without the component there is nothing to shake.
void LightShake() {
  if (!Enabled()) return;
  VibratorAndroid* v = VibratorAndroid::Instance();
  if (v && v->IsVibratoring()) v->PlayLightShake();
}
}  // namespace

void Vibrator::VibratorLight() { LightShake(); }
void Vibrator::VibratorMedium() { LightShake(); }
void Vibrator::ImpactLight() { LightShake(); }

void Vibrator::VibratorDraw() {
  if (!Enabled()) return;
  if (VibratorAndroid* v = VibratorAndroid::Instance()) v->Vibrator(5, 25);
}

void Vibrator::Vibrate() {
  if (Enabled()) DeviceInfo::Vibrate();
}

void Vibrator::VibratorHeavy() {}
void Vibrator::VibrateDefault() {}
