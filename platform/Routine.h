// Timed sequences: C++20 coroutines owned by a component, resumed by the engine loop.
//
//   Routine Blink(SpriteRenderer* s) {
//     for (;;) { s->SetAlpha(0); co_await WaitSeconds(0.5f); s->SetAlpha(1); co_await NextFrame(); }
//   }
//   StartRoutine(Blink(sprite));   // runs up to its first wait inside this call
//
// A routine may await another routine (`co_await Other();`), which runs to its end first.
#pragma once
#include <coroutine>
#include <exception>
#include <utility>

class Component;
struct RoutineState;

enum class WaitKind { None, GameSeconds, RealSeconds, NextFrame, EndOfFrame, PhysicsStep };

class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;  // shared by a routine and the routines it awaits
    std::coroutine_handle<> continuation;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : m_handle(h) {}
  Routine(Routine&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) { Reset(); m_handle = std::exchange(o.m_handle, {}); }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool Valid() const { return bool(m_handle); }
  Handle Release() { return std::exchange(m_handle, {}); }

  // Awaiting a routine runs it inside the caller's sequence.
  bool await_ready() const noexcept { return !m_handle || m_handle.done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> caller) noexcept;
  void await_resume() const noexcept {}

 private:
  void Reset() {
    if (m_handle) m_handle.destroy();
    m_handle = {};
  }
  Handle m_handle;
};

// The wait a routine is suspended on; awaitable only inside a Routine.
struct Wait {
  WaitKind kind;
  float seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept;
  void await_resume() const noexcept {}
};

inline Wait WaitSeconds(float s) { return {WaitKind::GameSeconds, s}; }
inline Wait WaitRealSeconds(float s) { return {WaitKind::RealSeconds, s}; }
inline Wait NextFrame() { return {WaitKind::NextFrame, 0}; }
inline Wait EndOfFrame() { return {WaitKind::EndOfFrame, 0}; }
inline Wait NextPhysicsStep() { return {WaitKind::PhysicsStep, 0}; }

// Identifies a started routine, to stop it later.
struct RoutineId {
  unsigned long long value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const RoutineId&) const = default;
};
