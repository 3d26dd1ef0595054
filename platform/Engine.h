// The frame loop. Subsystems (physics, interface, animation, drawing, audio) plug in as modules.
//
// Each frame: input; physics steps (fixed 0.02 s of game time each, with their updates, callbacks and
// physics-step waits); starts and updates; next-frame and timer waits, delayed calls; animation; late
// updates; drawing; end-of-frame waits; deferred destroys.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class EngineModule {
 public:
  virtual ~EngineModule() = default;
  virtual const char* ModuleName() const = 0;
  virtual void OnInput() {}
  virtual void OnPhysicsStep(float /*dt*/) {}  // one step and its contact callbacks
  virtual void OnAnimate(float /*dt*/, float /*unscaledDt*/) {}
  virtual void OnDraw() {}
  virtual void OnFrameEnd() {}
};

class Engine {
 public:
  static constexpr float kHeadlessStep = 1.0f / 60.0f;
  static constexpr int kMaxPhysicsStepsPerFrame = 16;  // ~0.33 s: a stall does not spiral

  static Engine& Get();

  // Modules run in ascending order; the engine does not own them.
  void AddModule(EngineModule* m, int order);
  void RemoveModule(EngineModule* m);
  template <class T>
  T* FindModule() const {
    for (auto& e : m_modules)
      if (auto* t = dynamic_cast<T*>(e.module)) return t;
    return nullptr;
  }

  void Frame(float step);
  void RequestQuit() { m_quit = true; }
  bool QuitRequested() const { return m_quit; }
  bool Headless() const { return m_headless; }
  void SetHeadless(bool h) { m_headless = h; }

  // Keys added to the automation dump; later subsystems add theirs.
  void AddDumpProvider(std::function<void(nlohmann::json&)> provider);
  nlohmann::json Dump() const;

  // Tests: back to a fresh engine (time, scene, routines, delayed calls).
  void Reset();

 private:
  struct Entry {
    EngineModule* module;
    int order;
  };
  std::vector<Entry> m_modules;
  std::vector<std::function<void(nlohmann::json&)>> m_dumpProviders;
  double m_fixedTime = 0;
  bool m_quit = false;
  bool m_headless = true;
};
