/*
 * Supplies the two ways to run the game loop, both passing start, event pumping and shutdown to
 * PlatformRuntime. They differ in their clock and in how far each frame advances time.
 */
#include "platform/internal/RunBackend.h"

#include "platform/Engine.h"
#include "platform/PlatformRuntime.h"
#include "platform/Time.h"

namespace {
class HeadlessRun : public RunBackend {
 public:
  bool Start(std::string& error) override {
    // The clock is chosen before the platform starts, in both kinds of run.
    Time::UseVirtualClock(true);
    return PlatformRuntime::Start(true, error);
  }
  bool Pump() override { return PlatformRuntime::PumpEvents(); }
  float Step() override { return Engine::kHeadlessStep; }
  bool Offscreen() const override { return true; }
  void Stop() override { PlatformRuntime::Shutdown(); }
};

class WindowedRun : public RunBackend {
 public:
  explicit WindowedRun(bool scripted) : m_scripted(scripted) {}
  bool Start(std::string& error) override {
    Time::UseVirtualClock(false);
    // Without a display the platform draws offscreen instead (and says so in the log).
    return PlatformRuntime::Start(false, error);
  }
  bool Pump() override { return PlatformRuntime::PumpEvents(); }
  float Step() override {
    // Scripted runs take fixed steps even in a window, so their timing does not depend on the
    // machine's speed; so does a run that fell back to offscreen drawing.
    return m_scripted || PlatformRuntime::Headless() ? Engine::kHeadlessStep : PlatformRuntime::RealFrameStep();
  }
  bool Offscreen() const override { return PlatformRuntime::Headless(); }
  void Stop() override { PlatformRuntime::Shutdown(); }

 private:
  bool m_scripted;
};
}  // namespace

std::unique_ptr<RunBackend> RunBackend::Make(bool headless, bool scripted) {
  // Headless wins: scripted makes no difference then, as the step is fixed anyway.
  if (headless) return std::make_unique<HeadlessRun>();
  return std::make_unique<WindowedRun>(scripted);
}
