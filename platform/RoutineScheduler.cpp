/*
 * Drives coroutines by keeping one RoutineState for each started routine and resuming the
 * innermost waiting frame when its wait is due. A Wait writes its kind, deadline and frame into
 * the state, a Pass picks the states that are due, and Run resumes them. Awaited routines share
 * the state of their caller, so a whole chain waits, fails and stops as one. A frame is destroyed
 * only while suspended: stopping a running routine just marks it, and Run finishes it once control
 * returns.
 */
#include "platform/RoutineScheduler.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/Time.h"

namespace {
// Held by pointer so that a state keeps its address when the list grows; promises and Run keep raw
// pointers and references to it.
std::vector<std::unique_ptr<RoutineState>>& RoutineList() {
  static std::vector<std::unique_ptr<RoutineState>> list;
  return list;
}
// Starts at 1 because an id of 0 means no routine.
unsigned long long g_nextRoutineId = 1;
// Above zero while a Pass walks the list by index; Compact must wait until then, or entries would
// shift under the loop.
int g_passDepth = 0;

// Destroying the root also destroys the routines it is awaiting, as their Routine objects live in
// its frame. The root must be suspended at this point.
void FinishRoutine(RoutineState& s) {
  if (s.root) {
    s.root.destroy();
    s.root = {};
  }
  s.done = true;
}
}  // namespace

// --- coroutine plumbing -----------------------------------------------------

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  // A finished inner routine hands control straight to its caller. After a failure the caller is
  // not resumed, so the whole chain ends here.
  if (p.continuation && !(p.state && p.state->failed)) return p.continuation;
  if (p.state) p.state->done = true;
  return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("a timed sequence failed: ") + e.what());
  } catch (...) {
    Log::Error("a timed sequence failed with an unknown error");
  }
  // Set on the shared state, so the final suspend that follows marks the chain as done instead of
  // continuing the caller.
  if (state) state->failed = true;
}

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<promise_type> caller) noexcept {
  // Sharing the state lets waits inside the awaited routine register with the scheduler. Returning
  // its handle then starts it at once.
  m_handle.promise().state = caller.promise().state;
  m_handle.promise().continuation = caller;
  return m_handle;
}

void Wait::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
  RoutineState* s = h.promise().state;
  if (!s) return;
  s->resume = h;
  s->wait = kind;
  // The frame is kept so that even a wait of zero seconds lasts until a later frame.
  s->frame = Time::FrameCount();
  if (kind == WaitKind::GameSeconds) s->until = double(Time::GameTime()) + seconds;
  if (kind == WaitKind::RealSeconds) s->until = double(Time::RealTime()) + seconds;
}

// --- scheduler --------------------------------------------------------------

void RoutineScheduler::Run(RoutineState& s) {
  s.running = true;
  // Cleared before resuming, so that the old wait cannot match again; the next Wait sets it anew.
  s.wait = WaitKind::None;
  std::coroutine_handle<> h = s.resume;
  h.resume();
  s.running = false;
  if (s.done || s.cancelled) FinishRoutine(s);
}

RoutineId RoutineScheduler::Start(Component* owner, Routine r) {
  if (!r.Valid()) return {};
  auto state = std::make_unique<RoutineState>();
  state->id = RoutineId{g_nextRoutineId++};
  state->owner = owner;
  state->root = r.Release();
  // Must be set before the first resume, or the first Wait would find no state to register with.
  state->root.promise().state = state.get();
  state->resume = state->root;
  RoutineState& s = *state;
  RoutineList().push_back(std::move(state));
  Run(s);
  return s.done ? RoutineId{} : s.id;
}

void RoutineScheduler::Stop(RoutineId id) {
  for (auto& s : RoutineList())
    if (s->id == id && !s->done) {
      s->cancelled = true;
      // A routine that stops itself is still executing, so its frame is left for Run to destroy.
      if (!s->running) FinishRoutine(*s);
    }
  if (g_passDepth == 0) Compact();
}

void RoutineScheduler::StopAll(const Component* owner) {
  for (auto& s : RoutineList())
    if (s->owner == owner && !s->done) {
      s->cancelled = true;
      if (!s->running) FinishRoutine(*s);
    }
  if (g_passDepth == 0) Compact();
}

// A cancelled routine counts as stopped even while its current step is still executing. Unknown
// and empty ids give false.
bool RoutineScheduler::IsRunning(RoutineId id) {
  for (auto& s : RoutineList())
    if (s->id == id) return !s->done && !s->cancelled;
  return false;
}

int RoutineScheduler::Count() {
  int n = 0;
  for (auto& s : RoutineList()) n += (!s->done && !s->cancelled) ? 1 : 0;
  return n;
}

void RoutineScheduler::Pass(bool (*due)(const RoutineState&)) {
  g_passDepth++;
  // Routines started during the pass are not visited: their first step already ran.
  size_t n = RoutineList().size();
  for (size_t i = 0; i < n; i++) {
    RoutineState& s = *RoutineList()[i];
    // The running test keeps a pass started from inside a routine from resuming that same routine.
    if (s.done || s.cancelled || s.running) continue;
    if (due(s)) Run(s);
  }
  g_passDepth--;
  if (g_passDepth == 0) Compact();
}

void RoutineScheduler::ResumeFrame() {
  Pass([](const RoutineState& s) {
    int64_t now = Time::FrameCount();
    switch (s.wait) {
      case WaitKind::NextFrame: return s.frame < now;
      // A wait of 0.5 s begun at game time 2.0 is due in the first later frame whose time is at
      // least 2.5.
      case WaitKind::GameSeconds: return s.frame < now && double(Time::GameTime()) >= s.until;
      case WaitKind::RealSeconds: return s.frame < now && double(Time::RealTime()) >= s.until;
      default: return false;
    }
  });
}

void RoutineScheduler::ResumeEndOfFrame() {
  // There is no frame test, so a wait begun earlier in this frame ends in this frame. One begun
  // during the pass waits for the next pass, as each state is visited once.
  Pass([](const RoutineState& s) { return s.wait == WaitKind::EndOfFrame; });
}

void RoutineScheduler::ResumePhysicsStep() {
  Pass([](const RoutineState& s) { return s.wait == WaitKind::PhysicsStep; });
}

void RoutineScheduler::Compact() {
  auto& l = RoutineList();
  // Running states stay, because Run still reads them after the coroutine returns.
  l.erase(std::remove_if(l.begin(), l.end(), [](const auto& s) { return s->done && !s->running; }), l.end());
}

void RoutineScheduler::Clear() {
  for (auto& s : RoutineList()) {
    s->cancelled = true;
    if (!s->running) FinishRoutine(*s);
  }
  Compact();
}
