// An automation script (--script FILE) with every verb the game adds: it is read and checked whole
// before the first frame, and a bad line fails with ScriptFailure naming it, never a crash.
#include "FuzzInput.h"
#include "gameplay/LevelAutomation.h"
#include "platform/ScriptRunner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (fuzz::QuietLog(), LevelAutomation::Install(), true);
  (void)ready;
  fuzz::QuietLog();
  try {
    ScriptRunner::Parse(fuzz::Text(data, size), "fuzz.txt");
  } catch (const ScriptFailure& f) {
    if (f.code != 2 || f.message.rfind("fuzz.txt:", 0) != 0) fuzz::Broken();
  }
  return 0;
}
