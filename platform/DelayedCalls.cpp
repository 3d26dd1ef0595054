/*
 * Holds named calls in one list and runs those whose game time has come. Schedule appends, the
 * cancel functions only mark entries dead, and RunDue runs what is due and then erases the dead
 * ones.
 */
#include "platform/DelayedCalls.h"

#include <algorithm>
#include <vector>

#include "platform/Component.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace {
struct Call {
  Component* owner;
  std::string name;
  double due;
  float interval;
  std::function<void()> fn;
  // Marked rather than erased on cancel, because RunDue walks the list by index and a running call
  // may cancel others.
  bool dead = false;
};
std::vector<Call>& Calls() {
  static std::vector<Call> calls;
  return calls;
}
bool g_running = false;
}  // namespace

void DelayedCalls::Schedule(Component* owner, const std::string& name, float seconds, float interval,
                            std::function<void()> call) {
  Calls().push_back({owner, name, double(Time::GameTime()) + std::max(0.0f, seconds), interval, std::move(call)});
}

void DelayedCalls::Cancel(const Component* owner, const std::string& name) {
  for (auto& c : Calls())
    if (c.owner == owner && c.name == name) c.dead = true;
}

void DelayedCalls::CancelAll(const Component* owner) {
  for (auto& c : Calls())
    if (c.owner == owner) c.dead = true;
}

bool DelayedCalls::IsScheduled(const Component* owner, const std::string& name) {
  for (auto& c : Calls())
    if (!c.dead && c.owner == owner && c.name == name) return true;
  return false;
}

void DelayedCalls::RunDue() {
  // A call that itself reaches RunDue must not start a second pass over the list.
  if (g_running) return;
  g_running = true;
  double now = Time::GameTime();
  // Calls scheduled while running wait for a later frame.
  size_t n = Calls().size();
  for (size_t i = 0; i < n; i++) {
    if (Calls()[i].dead || Calls()[i].due > now) continue;
    std::function<void()> fn = Calls()[i].fn;  // the list may grow while it runs
    if (Calls()[i].interval >= 0) {
      // Counts from the previous due time, so lateness doesn't add up: due at 1.0 with interval
      // 0.5 and run at 1.2, it is next due at 1.5.
      Calls()[i].due += std::max(Calls()[i].interval, 1e-4f);
    } else {
      // Set before the call runs, so the function can schedule its own name again.
      Calls()[i].dead = true;
    }
    try {
      fn();
    } catch (const std::exception& e) {
      Log::Error(std::string("a delayed call failed: ") + e.what());
    }
  }
  auto& l = Calls();
  l.erase(std::remove_if(l.begin(), l.end(), [](const Call& c) { return c.dead; }), l.end());
  g_running = false;
}

void DelayedCalls::Clear() { Calls().clear(); }
