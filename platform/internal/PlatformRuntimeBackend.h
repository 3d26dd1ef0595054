// The SDL handles behind PlatformRuntime, for the platform code that draws or listens with SDL directly
// (the debug console). Only platform code includes this.
#pragma once
#include <SDL.h>

#include <functional>

class PlatformRuntimeBackend {
 public:
  static SDL_Window* Window();        // null when drawing offscreen
  static SDL_Renderer* SdlRenderer();  // the renderer every pass draws with (null before Start)
  // Sees every SDL event first; returning true keeps it from the game's input.
  static void SetEventHook(std::function<bool(const SDL_Event&)> hook);
};
