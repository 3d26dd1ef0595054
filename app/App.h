// Runs the game: sets up the data folder, the store and the log, builds the scene and drives the loop.
#pragma once
#include "app/CommandLine.h"

class App {
 public:
  // Returns the process exit code: 0 done, 1 a failed script expectation, 2 a bad script, 3 the data
  // folder is in use by another douse, 4 the game could not start.
  static int Run(const Options& options);
};
