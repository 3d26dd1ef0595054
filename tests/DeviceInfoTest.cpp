#include <gtest/gtest.h>

#include <regex>

#include "platform/Log.h"
#include "platform/device/DeviceInfo.h"

TEST(DeviceInfo, WithoutAWindowReportsTheReferencePhoneScreenAndTheDesktop) {
  EXPECT_EQ(DeviceInfo::ScreenWidth(), 1080);
  EXPECT_EQ(DeviceInfo::ScreenHeight(), 1920);
  EXPECT_FLOAT_EQ(DeviceInfo::DeviceScale(), 1.0f);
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
