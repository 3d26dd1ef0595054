// The douse binary as a program of the run loop: it keeps its data in a data folder and builds the
// game's scene (platform/RunLoop.h has the loop, the flags and the exit codes).
#pragma once
#include "platform/RunLoop.h"

class App {
 public:
  static RunProgram Program();
  // Returns the process exit code: 0 done, 1 a failed script expectation, 2 a bad script, 3 the data
  // folder is in use by another douse, 4 the game could not start.
  static int Run(const Options& options) { return RunLoop::Run(Program(), options); }
};
