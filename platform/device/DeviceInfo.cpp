#include "platform/device/DeviceInfo.h"

#include <SDL.h>

#include "platform/Log.h"
#include "platform/PlatformRuntimeBackend.h"

namespace {
int g_vibrations = 0;
int g_headlessWidth = DeviceInfo::kHeadlessWidth;
int g_headlessHeight = DeviceInfo::kHeadlessHeight;

SDL_Window* GameWindow() { return PlatformRuntimeBackend::Window(); }
}  // namespace

std::string DeviceInfo::Model() { return std::string("Desktop ") + SDL_GetPlatform(); }
std::string DeviceInfo::PlatformName() { return "desktop"; }

int DeviceInfo::ScreenWidth() {
  int w = 0, h = 0;
  if (SDL_Window* win = GameWindow()) SDL_GetWindowSizeInPixels(win, &w, &h);
  return w > 0 ? w : g_headlessWidth;
}

int DeviceInfo::ScreenHeight() {
  int w = 0, h = 0;
  if (SDL_Window* win = GameWindow()) SDL_GetWindowSizeInPixels(win, &w, &h);
  return h > 0 ? h : g_headlessHeight;
}

void DeviceInfo::SetHeadlessScreenSize(int width, int height) {
  bool reset = width <= 0 || height <= 0;
  g_headlessWidth = reset ? kHeadlessWidth : width;
  g_headlessHeight = reset ? kHeadlessHeight : height;
}

float DeviceInfo::DeviceScale() {
  SDL_Window* win = GameWindow();
  if (!win) return 1.0f;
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
