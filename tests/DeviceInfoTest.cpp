#include <gtest/gtest.h>

#include <regex>
#include <utility>

#include "platform/Log.h"
#include "platform/device/DeviceInfo.h"
#include "platform/render/Letterbox.h"

TEST(DeviceInfo, WithoutAWindowTheScreenIsTheWholeReferenceContentAndTheDeviceADesktop) {
  DeviceInfo::ResetConfiguration();
  DeviceInfo::SetHeadlessScreenSize(0, 0);
  // A headless run lays the interface out as on the reference phone: the 9:16 content fills the
  // reported screen with no bars, one pixel per point.
  const int w = DeviceInfo::ScreenWidth(), h = DeviceInfo::ScreenHeight();
  EXPECT_EQ(Letterbox::Fit(w, h), (IntRect{0, 0, w, h})) << w << " x " << h;
  EXPECT_FLOAT_EQ(DeviceInfo::DeviceScale(), 1.0f);
  // Another device's screen can stand in, and a size of nothing goes back to the reference one.
  for (auto [rw, rh] : {std::pair{0, 0}, std::pair{-5, 100}, std::pair{100, 0}}) {
    DeviceInfo::SetHeadlessScreenSize(1440, 3120);
    EXPECT_EQ(DeviceInfo::ScreenWidth(), 1440);
    EXPECT_EQ(DeviceInfo::ScreenHeight(), 3120);
    DeviceInfo::SetHeadlessScreenSize(rw, rh);
    EXPECT_EQ(DeviceInfo::ScreenWidth(), w) << rw << " x " << rh;
    EXPECT_EQ(DeviceInfo::ScreenHeight(), h) << rw << " x " << rh;
  }
  EXPECT_EQ(DeviceInfo::PlatformName(), "desktop");
  EXPECT_FALSE(DeviceInfo::IsAndroid());
  EXPECT_FALSE(DeviceInfo::IsIos());
  EXPECT_EQ(DeviceInfo::Model().rfind("Desktop ", 0), 0u);
  EXPECT_TRUE(std::regex_match(DeviceInfo::Locale(), std::regex("[a-z]{2,3}(_[A-Z0-9]{2,3})?")))
      << DeviceInfo::Locale();
}

TEST(DeviceInfo, VibrateIsCountedAndLogged) {
  Log::SetQuiet(true);
  Log::ClearCaptured();
  DeviceInfo::ResetVibrationCount();
  DeviceInfo::Vibrate();
  DeviceInfo::Vibrate();
  EXPECT_EQ(DeviceInfo::VibrationCount(), 2);
  EXPECT_TRUE(Log::CapturedContains(LogLevel::Info, "vibrate"));
}
