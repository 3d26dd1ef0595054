// Starts and stops the platform backends (window or offscreen surface, audio, input) around the loop.
#pragma once
#include <string>

class PlatformRuntime {
 public:
  // headless: no window and no audio device; drawing goes to an offscreen surface.
  static bool Start(bool headless, std::string& error);
  // Window and input events into the engine's input queue; false when the player closed the window.
  static bool PumpEvents();
  // Seconds since the previous call, for a windowed run on the real clock (clamped to 0.1 s).
  static float RealFrameStep();
  static void Shutdown();
  static bool Headless();
};
