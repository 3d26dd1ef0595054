// A step of an automation script that may span frames: `co_await AdvanceFrames(n)` lets n frames run.
#pragma once
#include <coroutine>
#include <exception>
#include <string>
#include <utility>

class ScriptTask {
 public:
  struct promise_type {
    int* framesRequested = nullptr;  // shared with the innermost awaited task
    std::coroutine_handle<> continuation;
    std::coroutine_handle<>* innermost = nullptr;
    std::exception_ptr error;
    ScriptTask get_return_object() { return ScriptTask(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct Final {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto& p = h.promise();
        if (p.continuation) {
          if (p.innermost) *p.innermost = p.continuation;
          return p.continuation;
        }
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    Final final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  ScriptTask() = default;
  explicit ScriptTask(Handle h) : m_h(h) {}
  // Only a task that has not been resumed moves: its frames point at the owner's counters after that.
  ScriptTask(ScriptTask&& o) noexcept : m_h(std::exchange(o.m_h, {})) {}
  ScriptTask& operator=(ScriptTask&& o) noexcept {
    if (this != &o) {
      if (m_h) m_h.destroy();
      m_h = std::exchange(o.m_h, {});
      m_frames = 0;
      m_inner = {};
    }
    return *this;
  }
  ~ScriptTask() {
    if (m_h) m_h.destroy();
  }

  // Runs until the task asks for frames (returns that count) or ends (returns 0). Rethrows failures.
  int Resume() {
    if (!m_h || m_h.done()) return 0;
    if (!m_inner) {
      m_h.promise().framesRequested = &m_frames;
      m_h.promise().innermost = &m_inner;
      m_inner = m_h;
    }
    m_frames = 0;
    m_inner.resume();
    if (m_h.promise().error) std::rethrow_exception(m_h.promise().error);
    return m_h.done() ? 0 : m_frames;
  }
  bool Done() const { return !m_h || m_h.done(); }

  // Awaiting another task runs it inside this one.
  bool await_ready() const noexcept { return !m_h; }
  std::coroutine_handle<> await_suspend(Handle caller) noexcept {
    auto& p = m_h.promise();
    p.framesRequested = caller.promise().framesRequested;
    p.innermost = caller.promise().innermost;
    p.continuation = caller;
    if (p.innermost) *p.innermost = m_h;
    return m_h;
  }
  void await_resume() {
    if (m_h && m_h.promise().error) std::rethrow_exception(m_h.promise().error);
  }

 private:
  Handle m_h;
  int m_frames = 0;
  std::coroutine_handle<> m_inner;
};

struct AdvanceFrames {
  int frames;
  bool await_ready() const noexcept { return frames <= 0; }
  void await_suspend(std::coroutine_handle<ScriptTask::promise_type> h) const noexcept {
    if (h.promise().framesRequested) *h.promise().framesRequested = frames;
  }
  void await_resume() const noexcept {}
};

// A failed script step: the runner exits with `code` and prints `message`.
struct ScriptFailure {
  int code;
  std::string message;
};
