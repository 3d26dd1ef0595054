/*
 * Queues callbacks with a due time on the real-time clock and runs the due ones from an engine
 * module's input step. The first Post installs that module, and RunDue then takes entries one by
 * one by due time and posting number. A hold stops the running but not the posting, so calls
 * gather until it is lifted.
 */
#include "platform/ads/SdkDispatcher.h"

#include <algorithm>
#include <vector>

#include "platform/Engine.h"
#include "platform/Time.h"

namespace {
struct Pending {
  double due;
  long seq;
  std::function<void()> call;
};
struct DispatcherState {
  std::vector<Pending> queue;
  long seq = 0;
  bool held = false;
};
DispatcherState& TheDispatcher() {
  static DispatcherState s;
  return s;
}

class DispatcherModule : public EngineModule {
 public:
  const char* ModuleName() const override { return "SdkDispatcher"; }
  void OnInput() override { SdkDispatcher::RunDue(); }
};

void EnsureInstalled() {
  static DispatcherModule module;
  static bool installed = false;
  if (installed) return;
  installed = true;
  Engine::Get().AddModule(&module, 50);
}
}  // namespace

void SdkDispatcher::Post(double seconds, std::function<void()> call) {
  EnsureInstalled();
  // The negated test turns NaN as well as negative delays into 0.
  if (!(seconds > 0)) seconds = 0;
  // Due strictly after this frame's start, so a call posted during a frame never runs in that frame.
  double due = double(Time::RealTime()) + seconds;
  TheDispatcher().queue.push_back({due, TheDispatcher().seq++, std::move(call)});
}

int SdkDispatcher::Pending() { return int(TheDispatcher().queue.size()); }

// Leaves seq counting on, so a call posted after a Clear inside RunDue still has a number at or
// above lastSeq and waits.
void SdkDispatcher::Clear() {
  TheDispatcher().queue.clear();
  TheDispatcher().held = false;
}

void SdkDispatcher::SetHeld(bool held) { TheDispatcher().held = held; }
bool SdkDispatcher::Held() { return TheDispatcher().held; }

void SdkDispatcher::RunDue() {
  DispatcherState& s = TheDispatcher();
  if (s.held) return;
  const double now = double(Time::RealTime());
  const long lastSeq = s.seq;  // calls posted while running wait for the next frame
  for (;;) {
    auto best = s.queue.end();
    for (auto it = s.queue.begin(); it != s.queue.end(); ++it) {
      if (it->seq >= lastSeq || it->due > now + 1e-6) continue;
      if (best == s.queue.end() || it->due < best->due || (it->due == best->due && it->seq < best->seq)) best = it;
    }
    if (best == s.queue.end()) return;
    // Taken out of the queue first, because the call may post or clear and so invalidate the
    // iterator.
    std::function<void()> call = std::move(best->call);
    s.queue.erase(best);
    call();
    if (s.held) return;
  }
}
