/*
 * Answers the game's questions about its device from configured values, live SDL queries and
 * fallbacks for runs without a window. Configure fills the platform, country and language kept
 * here, so the services document has to be loaded before it runs; until then the desktop defaults
 * answer. An unset country or language is worked out from Locale on each call. Toasts, web
 * addresses and vibrations only write a log line and raise a counter that can be read back.
 */
#include "platform/device/DeviceInfo.h"

#include <SDL.h>

#include "platform/Log.h"
#include "platform/ServicesConfig.h"
#include "platform/internal/PlatformRuntimeBackend.h"

namespace {
int g_vibrations = 0;
int g_toasts = 0;
std::string g_platform = "desktop";
std::string g_country;   // configured; empty: the preferred locale's
std::string g_language;

// Splits Locale at the underscore: "en_US" gives "US" or "en". Without one the country is empty
// and the language is the whole string, because substr with npos takes everything.
std::string LocalePart(bool country) {
  std::string locale = DeviceInfo::Locale();
  size_t u = locale.find('_');
  if (country) return u == std::string::npos ? "" : locale.substr(u + 1);
  return locale.substr(0, u);
}
int g_headlessWidth = DeviceInfo::kHeadlessWidth;
int g_headlessHeight = DeviceInfo::kHeadlessHeight;

SDL_Window* GameWindow() { return PlatformRuntimeBackend::Window(); }
}  // namespace

std::string DeviceInfo::Model() { return std::string("Desktop ") + SDL_GetPlatform(); }
std::string DeviceInfo::PlatformName() { return g_platform; }
bool DeviceInfo::IsAndroid() { return g_platform == "android"; }
bool DeviceInfo::IsIos() { return g_platform == "ios"; }

void DeviceInfo::Configure() {
  ResetConfiguration();
  const nlohmann::json& d = ServicesConfig::Section("device");
  g_platform = ServicesConfig::String(d, "device", "platform", "desktop", {"android", "ios", "desktop"});
  // A code is letters only, at most a few of them; anything else would end up in log lines and lookups.
  auto code = [&](const char* key) {
    std::string v = ServicesConfig::String(d, "device", key, "");
    // "tr" passes; "en_US" fails on its underscore. An empty value passes and means not
    // configured; a refused one becomes empty too, so both fall back to the preferred locale.
    bool ok = v.size() <= 8;
    for (char c : v) ok = ok && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
    if (!ok) {
      ServicesConfig::Complain("device", key, "not a short code of letters");
      return std::string();
    }
    return v;
  };
  g_country = code("country");
  g_language = code("language");
}

void DeviceInfo::ResetConfiguration() {
  g_platform = "desktop";
  g_country.clear();
  g_language.clear();
  g_toasts = 0;
}

std::string DeviceInfo::Country() { return g_country.empty() ? LocalePart(true) : g_country; }
std::string DeviceInfo::Language() { return g_language.empty() ? LocalePart(false) : g_language; }

void DeviceInfo::ShowToast(const std::string& text) {
  if (!IsAndroid()) return;
  g_toasts++;
  Log::Info("toast: " + text);
}

int DeviceInfo::ToastCount() { return g_toasts; }

int DeviceInfo::ScreenWidth() {
  int w = 0, h = 0;
  if (SDL_Window* win = GameWindow()) SDL_GetWindowSizeInPixels(win, &w, &h);
  // The fallback also covers a window that reports no width, not just a missing window.
  return w > 0 ? w : g_headlessWidth;
}

int DeviceInfo::ScreenHeight() {
  int w = 0, h = 0;
  if (SDL_Window* win = GameWindow()) SDL_GetWindowSizeInPixels(win, &w, &h);
  return h > 0 ? h : g_headlessHeight;
}

namespace {
int g_openedUrls = 0;
}  // namespace

void DeviceInfo::OpenUrl(const std::string& url) {
  g_openedUrls++;
  Log::Info("would open " + url);
}

int DeviceInfo::OpenedUrlCount() { return g_openedUrls; }

void DeviceInfo::SetHeadlessScreenSize(int width, int height) {
  // One bad side resets both: (0, 2000) gives 1080 x 1920, not a mix.
  bool reset = width <= 0 || height <= 0;
  g_headlessWidth = reset ? kHeadlessWidth : width;
  g_headlessHeight = reset ? kHeadlessHeight : height;
}

float DeviceInfo::DeviceScale() {
  SDL_Window* win = GameWindow();
  if (!win) return 1.0f;
  // Only the widths are compared; h just receives the unused heights. A window 540 points wide
  // with 1080 pixels gives 2.
  int points = 0, pixels = 0, h = 0;
  SDL_GetWindowSize(win, &points, &h);
  SDL_GetWindowSizeInPixels(win, &pixels, &h);
  return points > 0 && pixels > 0 ? float(pixels) / float(points) : 1.0f;
}

std::string DeviceInfo::Locale() {
  std::string out = "en_US";
  if (SDL_Locale* list = SDL_GetPreferredLocales()) {
    std::string language = list[0].language ? list[0].language : "";
    // "C" and "POSIX" name no language: the fallback is better.
    if (!language.empty() && language != "C" && language != "POSIX") {
      out = language;
      if (list[0].country && list[0].country[0]) out += std::string("_") + list[0].country;
    }
    // SDL returns the list as a single allocation, so this one call releases its strings too; out
    // holds copies by then.
    SDL_free(list);
  }
  return out;
}

void DeviceInfo::Vibrate() {
  g_vibrations++;
  Log::Info("vibrate");
}

int DeviceInfo::VibrationCount() { return g_vibrations; }
void DeviceInfo::ResetVibrationCount() { g_vibrations = 0; }
