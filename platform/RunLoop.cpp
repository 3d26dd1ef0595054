#include "platform/RunLoop.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "platform/Engine.h"
#include "platform/InstanceLock.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/PrefStore.h"
#include "platform/Quote.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/internal/RunBackend.h"
#include "platform/ScriptRunner.h"
#include "platform/ServicesConfig.h"
#include "platform/TerminationSignal.h"
#include "platform/ads/AdNetworkSettings.h"
#include "platform/ads/RemoteConfigService.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "platform/device/DeviceInfo.h"

namespace {
bool ReadScript(const std::string& path, std::string& text) {
  std::stringstream ss;
  if (path == "-") {
    ss << std::cin.rdbuf();
  } else {
    // A folder opens as a stream that reads nothing; it is no (empty) script.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return false;
    std::ifstream in(path);
    if (!in) return false;
    ss << in.rdbuf();
  }
  text = ss.str();
  return true;
}

// The data folder, its lock and the files in it, for a program that keeps data; released in reverse.
class DataFolder {
 public:
  // Returns 0 or the exit code of the failure, with the message written.
  int Open(const RunProgram& program, const Options& options) {
    std::string dir = options.dataDir.empty() ? Paths::DefaultDataDir() : options.dataDir;
    std::string error;
    if (!Paths::EnsureDir(dir, error)) {
      std::cerr << program.name << ": cannot use the data folder " << error << std::endl;
      return 4;
    }
    if (!m_lock.Acquire(dir)) {
      if (m_lock.HeldElsewhere()) {
        std::cerr << program.name << ": another " << program.name << " is running on " << dir << std::endl;
        return 3;
      }
      std::cerr << program.name << ": " << m_lock.Error() << std::endl;
      return 4;
    }
    m_open = true;
    Log::OpenFile(Paths::Join(dir, program.name + ".log"));
    Log::Info(program.name + " starting; data in " + dir);
    PrefStore::Open(dir);
    // The device, remote-configuration and ad-network stand-ins read services.json once, at start;
    // first, so that a fault of the file is logged as theirs (every service keeps its defaults). The
    // analytics stand-in starts from the document they read, and reads the file itself at a reload.
    ServicesConfig::Load(dir);
    AnalyticsSdk::Open(dir);
    DeviceInfo::Configure();
    RemoteConfigService::Configure();
    AdNetworks::Configure();
    return 0;
  }
  void Stopping(const RunProgram& program, long long frames) const {
    if (m_open) Log::Info(program.name + " stopping after " + std::to_string(frames) + " frames");
  }
  void Close() {
    if (!m_open) return;
    PrefStore::Close();
    AnalyticsSdk::Close();
    Log::CloseFile();
  }

 private:
  InstanceLock m_lock;
  bool m_open = false;
};
}  // namespace

int RunLoop::Main(int argc, char** argv, const RunProgram& program) {
  // From the first moment: a termination signal while the store and the window open ends the run the
  // same way as one during play, instead of killing it half way through its start.
  TerminationSignal::Install();
  Options options;
  try {
    options = CommandLine::Parse(argc, argv, program.keepsData);
  } catch (const std::invalid_argument& e) {
    std::cerr << program.name << ": " << e.what() << " (see --help)" << std::endl;
    return 2;
  }
  if (options.help) {
    std::cout << CommandLine::Usage(program.name, program.keepsData);
    return 0;
  }
  // The last guard: whatever escapes the run ends it with one line and the code of a program that could
  // not go on.
  try {
    return Run(program, options);
  } catch (const std::exception& e) {
    std::cerr << program.name << ": stopped by an unexpected error: " << Quote::Text(e.what(), 300) << std::endl;
  } catch (...) {
    std::cerr << program.name << ": stopped by an unexpected error" << std::endl;
  }
  return 4;
}

RunProgram RunLoop::Example(const std::string& name, std::function<void()> buildScene) {
  RunProgram p;
  p.name = name;
  p.framesWhenOffscreen = 60;  // one second is enough to show the scene
  p.buildScene = std::move(buildScene);
  return p;
}

int RunLoop::Run(const RunProgram& program, const Options& options) {
  // The script is read and checked before anything starts, so a bad one costs nothing.
  std::unique_ptr<ScriptRunner> script;
  if (!options.script.empty()) {
    std::string text;
    if (!ReadScript(options.script, text)) {
      std::cerr << program.name << ": " << options.script << ": cannot read the script" << std::endl;
      return 2;
    }
    try {
      std::string source = options.script == "-" ? "<stdin>" : options.script;
      script = std::make_unique<ScriptRunner>(ScriptRunner::Parse(text, source), source);
    } catch (const ScriptFailure& f) {
      std::cerr << program.name << ": " << f.message << std::endl;
      return f.code;
    }
  }

  DataFolder data;
  if (program.keepsData) {
    if (int code = data.Open(program, options)) return code;
  } else {
    PrefStore::OpenInMemory();
  }
  if (options.seed) Random::SetSeedOverride(*options.seed);
  Resources::SetRoot(Resources::FindDefaultRoot(Paths::ExecutableDir()));

  std::unique_ptr<RunBackend> backend = RunBackend::Make(options.headless, script != nullptr);
  std::string error;
  if (!backend->Start(error)) {
    std::cerr << program.name << ": " << error << std::endl;
    data.Close();
    return 4;
  }
  if (program.buildScene) program.buildScene();

  Engine& engine = Engine::Get();
  std::optional<long long> frameLimit = options.frames;
  if (!script && !frameLimit && backend->Offscreen()) frameLimit = program.framesWhenOffscreen;
  int exitCode = 0;
  long long frames = 0;
  for (;;) {
    if (frameLimit && frames >= *frameLimit) break;
    if (!backend->Pump()) break;
    if (script && !script->BeforeFrame()) {
      exitCode = script->ExitCode();
      break;
    }
    if (engine.QuitRequested()) break;
    engine.Frame(backend->Step());
    frames++;
  }

  if (!options.screenshot.empty()) {
    std::string shotError;
    auto& hook = ScriptRunner::Hooks().screenshot;
    if (!hook || !hook(options.screenshot, shotError)) {
      std::cerr << program.name << ": --screenshot: " << (hook ? shotError : "nothing is drawn in this run")
                << std::endl;
      if (exitCode == 0) exitCode = 4;
    }
  }
  data.Stopping(program, frames);
  engine.Reset();
  backend->Stop();
  data.Close();
  PrefStore::Close();
  return exitCode;
}
