/*
 * Turns command-line flags into one complete run of an example program and returns its exit code.
 * Flags and script are checked first, so a mistake in either ends the run before the platform
 * starts. Then come storage, resources, clock and platform, the caller's scene, and a loop that
 * pumps events, gives the script its turn and runs a frame. The screenshot is taken after the
 * loop, while the scene and platform still exist, and teardown follows.
 */
#include "platform/ExampleApp.h"

#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/PlatformRuntime.h"
#include "platform/PrefStore.h"
#include "platform/Resources.h"
#include "platform/ScriptRunner.h"
#include "platform/Time.h"

namespace {
struct Flags {
  bool headless = false;
  bool help = false;
  std::string script, screenshot;
  std::optional<long long> frames;
};

// Throws std::invalid_argument with a one-line message.
Flags Parse(int argc, char** argv) {
  Flags f;
  for (int i = 1; i < argc; i++) {
    std::string a = argv[i];
    // Takes the next argument as the flag's value and moves i past it, so the loop does not read
    // it as a flag. An empty value is refused like a missing one.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc || std::string(argv[i + 1]).empty()) throw std::invalid_argument(a + " needs a value");
      return argv[++i];
    };
    if (a == "--headless") f.headless = true;
    else if (a == "--help") f.help = true;
    else if (a == "--script") f.script = value();
    else if (a == "--screenshot") f.screenshot = value();
    else if (a == "--frames") {
      std::string v = value();
      // If stoll throws, on "abc" or a number too large, n stays -1 and the check below rejects
      // it. For "12x" used is 2 while the length is 3, so trailing characters are rejected as
      // well.
      size_t used = 0;
      long long n = -1;
      try {
        n = std::stoll(v, &used);
      } catch (...) {
      }
      if (used != v.size() || n < 0) throw std::invalid_argument("--frames: \"" + v + "\" is not a whole number");
      f.frames = n;
    } else {
      throw std::invalid_argument("unknown flag \"" + a + "\"");
    }
  }
  return f;
}

// Reads a whole file, or standard input to its end for "-". False means the file did not open; an
// empty file succeeds with empty text.
bool ReadAll(const std::string& path, std::string& text) {
  std::stringstream ss;
  if (path == "-") {
    ss << std::cin.rdbuf();
  } else {
    std::ifstream in(path);
    if (!in) return false;
    ss << in.rdbuf();
  }
  text = ss.str();
  return true;
}
}  // namespace

int ExampleApp::Run(int argc, char** argv, const std::string& name, const std::function<void()>& buildScene) {
  Flags flags;
  try {
    flags = Parse(argc, argv);
  } catch (const std::invalid_argument& e) {
    std::cerr << name << ": " << e.what() << std::endl;
    return 2;
  }
  if (flags.help) {
    std::cout << "usage: " << name << " [--headless] [--script FILE|-] [--frames N] [--screenshot FILE]\n";
    return 0;
  }

  std::unique_ptr<ScriptRunner> script;
  if (!flags.script.empty()) {
    std::string text;
    if (!ReadAll(flags.script, text)) {
      std::cerr << name << ": " << flags.script << ": cannot read the script" << std::endl;
      return 2;
    }
    try {
      std::string source = flags.script == "-" ? "<stdin>" : flags.script;
      script = std::make_unique<ScriptRunner>(ScriptRunner::Parse(text, source), source);
    } catch (const ScriptFailure& f) {
      std::cerr << name << ": " << f.message << std::endl;
      return f.code;
    }
  }

  // Examples keep nothing between runs.
  PrefStore::OpenInMemory();
  Resources::SetRoot(Resources::FindDefaultRoot(Paths::ExecutableDir()));
  Time::UseVirtualClock(flags.headless);
  std::string error;
  if (!PlatformRuntime::Start(flags.headless, error)) {
    std::cerr << name << ": " << error << std::endl;
    return 4;
  }
  buildScene();

  Engine& engine = Engine::Get();
  // The runtime is asked as well as the flag, because it can come up headless without --headless.
  // This has to wait until Start has run.
  bool fixedStep = flags.headless || script || PlatformRuntime::Headless();
  // Headless with nothing to stop it: one second is enough to show the scene.
  if (!script && !flags.frames && PlatformRuntime::Headless()) flags.frames = 60;
  int exitCode = 0;
  long long frames = 0;
  for (;;) {
    // Checked before anything else in the turn, so --frames 0 draws nothing and the script is not
    // asked for a frame that will not run.
    if (flags.frames && frames >= *flags.frames) break;
    if (!PlatformRuntime::PumpEvents()) break;
    if (script && !script->BeforeFrame()) {
      exitCode = script->ExitCode();
      break;
    }
    // Looked at after the script's turn, so a quit requested there or during the previous frame
    // stops the loop before another frame runs.
    if (engine.QuitRequested()) break;
    engine.Frame(fixedStep ? Engine::kHeadlessStep : PlatformRuntime::RealFrameStep());
    frames++;
  }

  if (!flags.screenshot.empty()) {
    std::string shotError;
    auto& hook = ScriptRunner::Hooks().screenshot;
    if (!hook || !hook(flags.screenshot, shotError)) {
      std::cerr << name << ": --screenshot: " << (hook ? shotError : "nothing is drawn in this run") << std::endl;
      // A script's failure code is kept; a failed screenshot only replaces a 0.
      if (exitCode == 0) exitCode = 4;
    }
  }
  // The scene is cleared before the platform shuts down, so its objects go while the platform is
  // still up.
  engine.Reset();
  PlatformRuntime::Shutdown();
  PrefStore::Close();
  return exitCode;
}
