// A level's `solution` map property: either steps the level can play, or std::invalid_argument naming
// the line.
#include <stdexcept>

#include "FuzzInput.h"
#include "gameplay/LevelAutomation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  constexpr int kStrokes = 3;
  try {
    for (const SolutionStep& step : LevelAutomation::ParseSolution(fuzz::Text(data, size), kStrokes))
      if (step.kind == SolutionStep::Kind::Stroke && (step.stroke < 0 || step.stroke >= kStrokes)) fuzz::Broken();
  } catch (const std::invalid_argument& e) {
    if (std::string(e.what()).rfind("line ", 0) != 0) fuzz::Broken();
  }
  return 0;
}
