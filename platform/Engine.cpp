/*
 * Runs one frame by calling the registered modules, the current scene, the routine scheduler and
 * the delayed calls in a fixed order. Modules sit in one list sorted by order number, which every
 * phase walks. Physics keeps its own clock, m_fixedTime, that chases game time in fixed steps, so
 * a frame may run none or several. Reset clears the state of a run but leaves modules and dump
 * providers registered.
 */
#include "platform/Engine.h"

#include <algorithm>

#include "platform/Application.h"
#include "platform/ads/SdkDispatcher.h"
#include "platform/DelayedCalls.h"
#include "platform/Input.h"
#include "platform/RoutineScheduler.h"
#include "platform/Scene.h"
#include "platform/StageClock.h"
#include "platform/Time.h"

Engine& Engine::Get() {
  static Engine engine;
  return engine;
}

void Engine::AddModule(EngineModule* m, int order) {
  // Removing first keeps a module in the list once; adding it again changes its order and puts it
  // behind others with the same number.
  RemoveModule(m);
  m_modules.push_back({m, order});
  std::stable_sort(m_modules.begin(), m_modules.end(), [](auto& a, auto& b) { return a.order < b.order; });
}

void Engine::RemoveModule(EngineModule* m) {
  m_modules.erase(std::remove_if(m_modules.begin(), m_modules.end(), [&](auto& e) { return e.module == m; }),
                  m_modules.end());
}

void Engine::Frame(float step) {
  Scene& scene = Scene::Current();
  Time::Driver::BeginFrame(step);
  Input::Driver::BeginFrame();

  // 1. Input
  {
    StageClock::Scope clock(StageClock::Input);
    for (auto& e : m_modules) e.module->OnInput();
  }

  // 2. Physics steps for the game time that has come due
  {
    StageClock::Scope clock(StageClock::Physics);
    scene.RunStarts();
    double gameTime = Time::GameTime();
    int steps = 0;
    // With 0.02 s steps and 1/60 s frames, game time 0.0167 runs no step and 0.0333 runs the one
    // ending at 0.02. The 1e-6 keeps rounding from delaying a step that is just due.
    while (m_fixedTime + Time::FixedDeltaTime <= gameTime + 1e-6) {
      // After a 1 s stall, 16 steps cover 0.32 s and the remaining 0.68 s gets no physics.
      if (steps == kMaxPhysicsStepsPerFrame) {
        m_fixedTime = gameTime;  // drop what a stall left behind
        break;
      }
      m_fixedTime += Time::FixedDeltaTime;
      Time::Driver::BeginPhysicsStep(float(m_fixedTime));
      scene.RunFixedUpdates();
      for (auto& e : m_modules) e.module->OnPhysicsStep(Time::FixedDeltaTime);
      RoutineScheduler::ResumePhysicsStep();
      Time::Driver::EndPhysicsStep();
      steps++;
    }
  }

  {
    StageClock::Scope clock(StageClock::Logic);
    // 3. Starts, then updates
    scene.RunStarts();
    scene.RunUpdates();

    // 4. Waits and delayed calls
    RoutineScheduler::ResumeFrame();
    DelayedCalls::RunDue();

    // 5. Animation
    for (auto& e : m_modules) e.module->OnAnimate(Time::DeltaTime(), Time::UnscaledDeltaTime());

    // 6. Late updates
    scene.RunLateUpdates();
  }

  // 7. Drawing
  {
    StageClock::Scope clock(StageClock::Draw);
    for (auto& e : m_modules) e.module->OnDraw();
  }

  // This scope lasts until the function returns, so the deferred destroys count as logic time too.
  StageClock::Scope clock(StageClock::Logic);
  // 8. End of frame
  RoutineScheduler::ResumeEndOfFrame();
  for (auto& e : m_modules) e.module->OnFrameEnd();

  // 9. Deferred destroys
  scene.FlushDestroys();
}

void Engine::AddDumpProvider(std::function<void(nlohmann::json&)> provider) {
  m_dumpProviders.push_back(std::move(provider));
}

nlohmann::json Engine::Dump() const {
  nlohmann::json j = nlohmann::json::object();
  j["frame"] = Time::FrameCount();
  j["time"] = Time::GameTime();
  j["realTime"] = Time::RealTime();
  j["timeScale"] = Time::TimeScale();
  j["objects"] = Scene::Current().ObjectCount();
  for (auto& p : m_dumpProviders) p(j);
  return j;
}

void Engine::Reset() {
  Scene::Current().Clear();
  RoutineScheduler::Clear();
  DelayedCalls::Clear();
  Time::Driver::Reset();
  Input::Driver::Reset();
  Application::ResetForTests();
  SdkDispatcher::Clear();  // the outside services' answers belong to the run that asked
  // Must go back together with the clock: left at 5 s while game time restarts at 0, it would hold
  // off physics for 5 s.
  m_fixedTime = 0;
  m_quit = false;
}
