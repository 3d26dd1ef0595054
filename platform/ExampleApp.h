// The loop the example programs share, with the douse binary's flags for a run:
//   example_NAME [--headless] [--script FILE|-] [--frames N] [--screenshot FILE] [--help]
// Starts the platform (a window, or an offscreen surface when headless or when no display is there),
// builds the example's scene, runs frames until the window closes, the script ends or N frames passed,
// then writes the screenshot of the last frame. A script or a headless run steps the fixed 1/60 s.
#pragma once
#include <functional>
#include <string>

class ExampleApp {
 public:
  // Exit codes as the douse binary's: 0 done, 1 a failed script expectation, 2 a bad flag or script,
  // 4 the platform could not start or the screenshot could not be written.
  static int Run(int argc, char** argv, const std::string& name, const std::function<void()>& buildScene);
};
