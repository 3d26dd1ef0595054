/*
 * Gates light shakes with one flag: m_isVibratoring is true while a shake may start,
 * PlayLightShake clears it and the delayed InvokeTime sets it again. ShowLightShake tests the
 * flag; PlayLightShake and Vibrator do not, so their callers decide. The buzzes all go through
 * Buzz, which hands the plugin an off/on pattern.
 */
#include "device/VibratorAndroid.h"

#include "framework/ComponentSingleton.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/TypeRegistry.h"
#include "platform/device/DeviceInfo.h"
#include "platform/device/VibratorPlugin.h"

DOUSE_COMPONENT(VibratorAndroid) {
  t.Field("vibratorTimeDelay", &VibratorAndroid::vibratorTimeDelay);
  t.Operation("ShowLightShake", &VibratorAndroid::ShowLightShake);
}

namespace {
// The automation dump shows how many buzzes the plugin has been asked for.
void AddVibrationDump() {
  static bool added = false;
  if (added) return;
  added = true;
  Engine::Get().AddDumpProvider([](nlohmann::json& j) { j["vibrations"] = VibratorPlugin::RequestCount(); });
}
}  // namespace

VibratorAndroid* VibratorAndroid::Instance() { return ComponentSingleton<VibratorAndroid>::Instance(); }

void VibratorAndroid::Awake() {
  if (!ComponentSingleton<VibratorAndroid>::Claim(this, true)) return;
  AddVibrationDump();
}

void VibratorAndroid::OnDestroy() { ComponentSingleton<VibratorAndroid>::Release(this); }

void VibratorAndroid::PlayLightShake() {
  m_isVibratoring = false;
  if (DeviceInfo::IsAndroid()) Buzz(15, 30);
  // The cool-down runs off Android too. At 0.15 s, ShowLightShake calls at 0, 0.10 and 0.20 s
  // start a shake at the first and third.
  Invoke("InvokeTime", vibratorTimeDelay, [this] { InvokeTime(); });
}

void VibratorAndroid::ShowLightShake() {
  if (m_isVibratoring) PlayLightShake();
}

void VibratorAndroid::InvokeTime() { m_isVibratoring = true; }

void VibratorAndroid::Vibrator(long time, int amplitude) { Buzz(time, amplitude); }

void VibratorAndroid::Buzz(long off, long on) {
  // In Android's pattern convention a repeat index of -1 plays the pattern once.
  VibratorPlugin::GetInstance(Object()->Name()).SetVibrator({int64_t(off), int64_t(on)}, -1);
}
