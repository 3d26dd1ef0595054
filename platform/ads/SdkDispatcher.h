// Where the outside services' stand-ins hand their answers to the game: a call posted here runs on the
// main loop, at the start of the first frame whose real time has reached its due time, in due order
// (equal times in posting order). A real SDK raises its events off the main loop; the game only ever
// sees them here.
#pragma once
#include <functional>

class SdkDispatcher {
 public:
  // Runs `call` on the main loop after `seconds` of real time (0: at the next frame).
  static void Post(double seconds, std::function<void()> call);
  // Pending calls.
  static int Pending();
  // Forgets every pending call (tests, shutdown).
  static void Clear();
  // Runs the calls that are due now (the engine module does this each frame).
  static void RunDue();
  // While held, nothing runs: the calls wait, in order, until the hold ends (a full-screen ad covers
  // the game, whose main loop would not run on a phone).
  static void SetHeld(bool held);
  static bool Held();
};
