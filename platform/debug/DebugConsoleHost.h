// The drawing side of the debug console: a Dear ImGui context over the SDL renderer that every pass draws
// with, its fonts (Latin and simplified Chinese), the window's events, and the console window itself.
// Platform code only; nothing here runs until a renderer draws an open console.
#pragma once
#include <functional>
#include <vector>

union SDL_Event;

class DebugConsoleHost {
 public:
  // Builds and draws the console window; called inside the overlay pass. Presses and edits made in it are
  // queued, not applied: they run from TakeActions() once the frame is drawn.
  static void Draw();
  static std::vector<std::function<void()>> TakeActions();
  static void Shutdown();

  static bool Live();        // the ImGui context exists
  static bool WantsMouse();  // ImGui used the mouse in the last frame drawn
  // Every window event comes here first while the console is installed; true keeps it from the game.
  static bool HandleEvent(const SDL_Event& e);
};
