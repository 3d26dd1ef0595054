// What the game may ask about the device it runs on, and the plain vibration. On the desktop the screen
// is the window (1080 x 1920 without one), the model names the OS, and a vibration is a log line.
//
// The "device" member of services.json lets this machine stand in for a phone:
//   "device": {"platform": "android" | "ios" | "desktop", "country": "tr", "language": "tr"}
// Android and iOS then take their platform-only paths (identifiers, the vibration plugin, toasts) here;
// country and language stand for the phone's default locale (on the desktop they replace the region and
// language of the preferred locale).
#pragma once
#include <string>

class DeviceInfo {
 public:
  static std::string Model();         // "Desktop Linux"
  static std::string PlatformName();  // "desktop", "android" or "ios"
  static bool IsAndroid();
  static bool IsIos();
  // Reads the "device" member of the loaded services document (platform, country, language).
  static void Configure();
  // Tests: back to the plain desktop.
  static void ResetConfiguration();
  // The country and language of the default locale ("" when unknown): configured, else the preferred
  // locale's region and language.
  static std::string Country();
  static std::string Language();
  // A short toast on Android's interface thread; here, a log line. Elsewhere nothing.
  static void ShowToast(const std::string& text);
  static int ToastCount();
  static int ScreenWidth();   // pixels
  static int ScreenHeight();
  // Output pixels per window point (2 on a high-density display), 1 without a window.
  static float DeviceScale();
  // The player's first preferred locale as "en_US" (language, underscore, region when known).
  static std::string Locale();

  // The running app's identifier in the app stores.
  static std::string ApplicationIdentifier() { return "com.douse.game"; }
  // Opens a web address with the system's default handler. On the desktop it opens nothing: it logs the
  // address it would open ("would open https://...") and counts it.
  static void OpenUrl(const std::string& url);
  static int OpenedUrlCount();

  static void Vibrate();
  static int VibrationCount();  // since the start (or the last ResetVibrationCount)
  static void ResetVibrationCount();

  // The screen size reported when there is no window (headless runs).
  static constexpr int kHeadlessWidth = 1080;
  static constexpr int kHeadlessHeight = 1920;
  // Another size to report without a window, to see the game on another device's screen (0, 0: back
  // to the default above).
  static void SetHeadlessScreenSize(int width, int height);
};
