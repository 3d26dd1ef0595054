#include "platform/PlatformRuntime.h"

#include <SDL.h>

#include "platform/Engine.h"

namespace {
bool g_headless = true;
bool g_started = false;
Uint64 g_lastCounter = 0;
}  // namespace

bool PlatformRuntime::Start(bool headless, std::string& error) {
  g_headless = headless;
  Engine::Get().SetHeadless(headless);
  Uint32 flags = SDL_INIT_TIMER | SDL_INIT_EVENTS;
  if (!headless) flags |= SDL_INIT_VIDEO;
  if (SDL_Init(flags) != 0) {
    error = std::string("SDL could not start: ") + SDL_GetError();
    return false;
  }
  g_started = true;
  g_lastCounter = SDL_GetPerformanceCounter();
  return true;
}

bool PlatformRuntime::PumpEvents() {
  if (!g_started) return true;
  SDL_Event e;
  bool keepGoing = true;
  while (SDL_PollEvent(&e))
    if (e.type == SDL_QUIT) keepGoing = false;
  return keepGoing;
}

float PlatformRuntime::RealFrameStep() {
  Uint64 now = SDL_GetPerformanceCounter();
  double s = double(now - g_lastCounter) / double(SDL_GetPerformanceFrequency());
  g_lastCounter = now;
  return float(s < 0.0005 ? 0.0005 : (s > 0.1 ? 0.1 : s));
}

void PlatformRuntime::Shutdown() {
  if (g_started) SDL_Quit();
  g_started = false;
}

bool PlatformRuntime::Headless() { return g_headless; }
