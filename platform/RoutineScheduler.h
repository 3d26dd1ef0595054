// Keeps the running timed sequences and resumes them at their points of the frame.
#pragma once
#include <coroutine>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Routine.h"

struct RoutineState {
  RoutineId id;
  Component* owner = nullptr;
  Routine::Handle root;
  std::coroutine_handle<> resume;  // the innermost frame waiting
  WaitKind wait = WaitKind::None;
  double until = 0;                // for timed waits
  int64_t frame = 0;               // the frame in which the wait began
  bool running = false, done = false, cancelled = false, failed = false;
};

class RoutineScheduler {
 public:
  // Runs `r` at once up to its first wait; returns an empty id when it finished inside the call.
  static RoutineId Start(Component* owner, Routine r);
  static void Stop(RoutineId id);
  static void StopAll(const Component* owner);
  static bool IsRunning(RoutineId id);
  static int Count();

  // Resume points of the frame.
  static void ResumeFrame();          // next-frame waits and expired timers
  static void ResumeEndOfFrame();
  static void ResumePhysicsStep();
  static void Clear();                // drops every routine (engine shutdown, tests)

 private:
  static void Run(RoutineState& s);
  static void Pass(bool (*due)(const RoutineState&));
  static void Compact();
};
