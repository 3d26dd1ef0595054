// The application's pause: the window lost its focus or was minimised, or the phone sent the game to the
// background (and back). Every active, enabled component hears it through Component::OnApplicationPause,
// once per change: true when the game goes out of sight, false when it comes back.
//
// While the game counts as paused, game time stands still (Time::Hold): the water, the fires, timed
// sequences and delayed calls wait, as on a phone that runs no frame of an app in the background.
//
// Several sources can hold the game paused at once (the window, the phone's background, a full-screen ad
// over the game); the game counts as paused while any of them does, and resumes when the last lets go.
#pragma once
#include <set>
#include <string>

#include "platform/Signal.h"

class Application {
 public:
  // Sources the platform itself raises.
  static constexpr const char* kWindow = "window";
  static constexpr const char* kBackground = "background";

  static bool IsPaused();
  // Whether a source other than `source` pauses the game (the window lost its focus under an ad).
  static bool IsPausedBesides(const std::string& source);
  // Marks `source` as pausing (or no longer pausing) the game. When that changes whether the game is
  // paused at all, every active, enabled component hears OnApplicationPause(paused), in scene order, and
  // then PauseChanged's listeners.
  static void SetPaused(bool paused, const std::string& source = kWindow);
  // For code that is not a component.
  static Signal<bool>& PauseChanged();

  // Tests: nothing pauses the game; listeners stay.
  static void ResetForTests();

 private:
  static std::set<std::string>& Sources();
};
