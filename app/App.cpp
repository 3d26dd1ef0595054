#include "app/App.h"

#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "app/game/GameModule.h"
#include "platform/Engine.h"
#include "platform/InstanceLock.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/PlatformRuntime.h"
#include "platform/PrefStore.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/ScriptRunner.h"
#include "platform/Time.h"
#include "platform/ServicesConfig.h"
#include "platform/ads/RemoteConfigService.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "platform/device/DeviceInfo.h"

namespace {
bool ReadScript(const std::string& path, std::string& text) {
  if (path == "-") {
    std::stringstream ss;
    ss << std::cin.rdbuf();
    text = ss.str();
    return true;
  }
  std::ifstream in(path);
  if (!in) return false;
  std::stringstream ss;
  ss << in.rdbuf();
  text = ss.str();
  return true;
}
}  // namespace

int App::Run(const Options& options) {
  // The script is read and checked before anything starts, so a bad one costs nothing.
  std::unique_ptr<ScriptRunner> script;
  if (!options.script.empty()) {
    std::string text;
    if (!ReadScript(options.script, text)) {
      std::cerr << "douse: " << options.script << ": cannot read the script" << std::endl;
      return 2;
    }
    try {
      std::string source = options.script == "-" ? "<stdin>" : options.script;
      script = std::make_unique<ScriptRunner>(ScriptRunner::Parse(text, source), source);
    } catch (const ScriptFailure& f) {
      std::cerr << "douse: " << f.message << std::endl;
      return f.code;
    }
  }

  std::string dataDir = options.dataDir.empty() ? Paths::DefaultDataDir() : options.dataDir;
  std::string error;
  if (!Paths::EnsureDir(dataDir, error)) {
    std::cerr << "douse: cannot use the data folder " << error << std::endl;
    return 4;
  }
  InstanceLock lock;
  if (!lock.Acquire(dataDir)) {
    if (lock.HeldElsewhere()) {
      std::cerr << "douse: another douse is running on " << dataDir << std::endl;
      return 3;
    }
    std::cerr << "douse: " << lock.Error() << std::endl;
    return 4;
  }
  Log::OpenFile(Paths::Join(dataDir, "douse.log"));
  Log::Info("douse starting; data in " + dataDir);
  PrefStore::Open(dataDir);
  AnalyticsSdk::Open(dataDir);
  // The device, remote-configuration and ad-network stand-ins read services.json once, at start.
  ServicesConfig::Load(dataDir);
  DeviceInfo::Configure();
  RemoteConfigService::Configure();
  if (options.seed) Random::SetSeedOverride(*options.seed);
  Resources::SetRoot(Resources::FindDefaultRoot(Paths::ExecutableDir()));
  Time::UseVirtualClock(options.headless);

  if (!PlatformRuntime::Start(options.headless, error)) {
    std::cerr << "douse: " << error << std::endl;
    return 4;
  }
  GameModule::BuildScene();

  Engine& engine = Engine::Get();
  int exitCode = 0;
  long long frames = 0;
  for (;;) {
    if (options.frames && frames >= *options.frames) break;
    if (!PlatformRuntime::PumpEvents()) break;
    if (script && !script->BeforeFrame()) {
      exitCode = script->ExitCode();
      break;
    }
    if (engine.QuitRequested()) break;
    // A script or a headless run steps the fixed 1/60 s; a windowed game follows the real clock.
    float step = (options.headless || script) ? Engine::kHeadlessStep : PlatformRuntime::RealFrameStep();
    engine.Frame(step);
    frames++;
  }

  if (!options.screenshot.empty()) {
    std::string shotError;
    auto& hook = ScriptRunner::Hooks().screenshot;
    if (!hook || !hook(options.screenshot, shotError)) {
      std::cerr << "douse: --screenshot: " << (hook ? shotError : "nothing is drawn in this run") << std::endl;
      if (exitCode == 0) exitCode = 4;
    }
  }
  Log::Info("douse stopping after " + std::to_string(frames) + " frames");
  engine.Reset();
  PlatformRuntime::Shutdown();
  PrefStore::Close();
  AnalyticsSdk::Close();
  Log::CloseFile();
  return exitCode;
}
