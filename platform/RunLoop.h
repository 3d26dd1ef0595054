// The one loop of the game and of every example program: reads and checks the script, sets up the
// data (a data folder with its lock, log, store and analytics file, or an in-memory store for a
// program that keeps nothing), starts the platform through a headless or a windowed RunBackend, builds
// the program's scene, runs frames until the window closes, the script ends, quit is asked for or N
// frames have passed, writes the screenshot of the last frame and shuts everything down in order.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "platform/CommandLine.h"

struct RunProgram {
  std::string name;                 // the program's name, the start of each of its error lines
  bool keepsData = false;           // the game: a data folder (--data-dir); examples keep nothing
  // A run with no display, no script and no --frames stops after this many frames (none: it runs on).
  std::optional<long long> framesWhenOffscreen;
  std::function<void()> buildScene;
};

class RunLoop {
 public:
  // Exit codes: 0 done, 1 a failed script expectation, 2 a bad flag or script, 3 the data folder is in
  // use by another run, 4 the program could not start or the screenshot could not be written.
  // Parses the flags (--help prints the usage) and runs.
  static int Main(int argc, char** argv, const RunProgram& program);
  static int Run(const RunProgram& program, const Options& options);
  // An example program: no data kept, one second of frames when there is nothing to show them on.
  static RunProgram Example(const std::string& name, std::function<void()> buildScene);
};
