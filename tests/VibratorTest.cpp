/*
 * Checks when a vibration request gets through and when it is dropped. Requests come in through
 * the static Vibrator calls or the VibratorAndroid component; light shakes share a cool-down, and
 * the stored VibratorEnable switch gates them all. The tests move game time on with Frames and
 * Seconds, then read the request counters and the captured log to see who was asked.
 */
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "device/Vibrator.h"
#include "device/VibratorAndroid.h"
#include "device/VibratorButton.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/device/DeviceInfo.h"
#include "platform/device/VibratorPlugin.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiImage.h"

namespace {

class VibratorTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // The counters are static and would otherwise carry requests over from an earlier test.
    VibratorPlugin::ResetRequestCount();
    DeviceInfo::ResetVibrationCount();
    m_android = SceneObject::Create("VibratorAndroid")->AddComponent<VibratorAndroid>();
    Frames(1);
  }
  static bool PluginAsked() { return Log::CapturedContains(LogLevel::Info, "[VibratorPlugin]"); }

  VibratorAndroid* m_android = nullptr;
};

TEST_F(VibratorTest, ABurstOfLightShakesGivesOneAndTheDesktopAsksNoPlugin) {
  ASSERT_EQ(VibratorAndroid::Instance(), m_android);
  Vibrator::VibratorMedium();
  // IsVibratoring reads opposite to its name: false while a shake cools down, true when the next
  // may start.
  EXPECT_FALSE(m_android->IsVibratoring());
  Seconds(0.1f);
  Vibrator::VibratorMedium();  // dropped: it must not restart the cool-down
  Vibrator::ImpactLight();
  m_android->ShowLightShake();
  // This brings the time since the first shake to 0.1667 s, which is enough. Had a dropped call
  // restarted the cool-down, only 0.0667 s of it would have passed.
  Seconds(0.0667f);
  EXPECT_TRUE(m_android->IsVibratoring());
  EXPECT_FALSE(m_android->IsInvoking("InvokeTime"));  // no second shake is cooling down
  EXPECT_FALSE(PluginAsked());
  EXPECT_EQ(VibratorPlugin::RequestCount(), 0);

  // The cool-down counts game time: a frozen game holds it.
  Vibrator::VibratorLight();
  Time::SetTimeScale(0);
  Seconds(1);
  EXPECT_FALSE(m_android->IsVibratoring());
  Time::SetTimeScale(1);
  Seconds(0.2f);
  EXPECT_TRUE(m_android->IsVibratoring());
  EXPECT_FALSE(PluginAsked());
}

TEST_F(VibratorTest, TheSwitchGatesEveryEntryPoint) {
  // The enabled pass has to come last: each pass clears the log, and the checks after the loop
  // read what that pass left.
  for (bool enabled : {false, true}) {
    SCOPED_TRACE(enabled);
    Game::User().VibratorEnable.SetValue(enabled);
    Log::ClearCaptured();
    VibratorPlugin::ResetRequestCount();
    DeviceInfo::ResetVibrationCount();

    Vibrator::VibratorLight();
    // With the switch off the shake starts no cool-down, so the flag stays true.
    EXPECT_EQ(m_android->IsVibratoring(), !enabled);
    Vibrator::VibratorDraw();
    Vibrator::Vibrate();
    EXPECT_EQ(VibratorPlugin::RequestCount(), enabled ? 1 : 0);
    EXPECT_EQ(DeviceInfo::VibrationCount(), enabled ? 1 : 0);
    EXPECT_EQ(PluginAsked(), enabled);
    Seconds(0.2f);
  }
  // The draw buzz asks the plugin even off Android, under the component's object name.
  EXPECT_TRUE(Log::CapturedContains(LogLevel::Info, "[VibratorPlugin] GetInstance: VibratorAndroid"));
  EXPECT_TRUE(Log::CapturedContains(LogLevel::Info, "[VibratorPlugin] SetVibrator: pattern [5, 25], repeat -1"));
  EXPECT_EQ(Engine::Get().Dump()["vibrations"], 1);
}

TEST_F(VibratorTest, ASecondComponentRemovesItselfAndTheFirstSurvivesSceneLoads) {
  SceneObject* second = SceneObject::Create("VibratorAndroid2");
  second->AddComponent<VibratorAndroid>();
  Frames(1);
  EXPECT_EQ(Scene::Current().Find("VibratorAndroid2"), nullptr);
  // An unload would take an ordinary object with it; the first component has to outlast it.
  Scene::Current().Unload();
  EXPECT_EQ(VibratorAndroid::Instance(), m_android);
}

TEST_F(VibratorTest, TheButtonShowsAndFlipsTheStoredSwitch) {
  auto* o = SceneObject::Create("VibratorButton");
  auto* image = o->AddComponent<UiImage>();
  auto* button = o->AddComponent<Button>();
  auto* toggle = o->AddComponent<VibratorButton>();
  toggle->img = image;
  toggle->onSprite = "vib_on";
  toggle->offSprite = "vib_off";
  // The sprites were set after the component was added, so it is switched off and on to draw again
  // with them.
  o->SetActive(false);
  o->SetActive(true);  // each enable shows the state
  EXPECT_EQ(image->SpriteName, "vib_on");

  button->OnClick.Invoke();
  EXPECT_FALSE(Game::User().VibratorEnable.Value());
  // The switch starts on, so the first click stores 0; the fallback -1 would reveal a missing key.
  EXPECT_EQ(PrefStore::GetInt("VibratorEnable", -1), 0);
  EXPECT_EQ(image->SpriteName, "vib_off");
  button->OnClick.Invoke();
  EXPECT_EQ(image->SpriteName, "vib_on");
}

}  // namespace
