/*
 * Runs the SDL side of the game: it opens a window or an offscreen surface, turns SDL events into
 * engine input and pause state, measures frame time and tears everything down again. Start settles
 * the headless question first, because the engine, sound and console are set up after it and
 * depend on the answer. PumpEvents then drains SDL's queue and, with a window, hands events to
 * HandleEvent, which merges mouse and touch into one pointer. The state lives in globals, so a
 * process has one runtime, and PumpEvents and Shutdown do nothing until Start has succeeded.
 */
#include "platform/PlatformRuntime.h"

#include <SDL.h>

#include <cstring>
#include <set>

#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/internal/PlatformRuntimeBackend.h"
#include "platform/ScriptRunner.h"
#include "platform/TerminationSignal.h"
#include "platform/audio/AudioModule.h"
#include "platform/debug/DebugConsole.h"
#include "platform/render/Letterbox.h"
#include "platform/render/internal/RendererBackend.h"

namespace {
// The window opens at this size; offscreen frames have it too, so a screenshot looks the same either way.
constexpr int kOutputWidth = 540;
constexpr int kOutputHeight = 960;

bool g_headless = true;
bool g_started = false;
SDL_Window* g_window = nullptr;
Uint64 g_lastCounter = 0;
std::function<bool(const SDL_Event&)> g_eventHook;

// The pointer: the mouse is one finger; of several touches, the first one down moves the pointer.
bool g_mouseDown = false;
// Every finger now down, not just the one moving the pointer; the size is the count sent with
// touch events.
std::set<SDL_FingerID> g_fingers;
bool g_touchDown = false;
SDL_FingerID g_primaryFinger = 0;
// The last position sent, reused when an event brings none for the pointer: focus loss, or a
// further finger.
Vec2 g_lastPointer{};

// Mouse events use window units, so the fit is computed from the window size and not from the
// pixel output, which can be larger on a high-DPI display.
Vec2 WindowToReference(float x, float y) {
  int w = 0, h = 0;
  SDL_GetWindowSize(g_window, &w, &h);
  return Letterbox::ToReference(Letterbox::Fit(w, h), {x, y});
}

// SDL reports touches as fractions of the window, so they are scaled first: f.x = 0.5 in a window
// 540 wide is 270.
Vec2 FingerToReference(const SDL_TouchFingerEvent& f) {
  int w = 0, h = 0;
  SDL_GetWindowSize(g_window, &w, &h);
  return Letterbox::ToReference(Letterbox::Fit(w, h), {f.x * float(w), f.y * float(h)});
}

void Pointer(PointerPhase phase, Vec2 pos, int fingers) {
  g_lastPointer = pos;
  Input::Push({phase, pos, fingers});
}

void HandleKey(const SDL_KeyboardEvent& k) {
  // A held key sends repeats; dropping them makes one press push one key.
  if (k.repeat) return;
  switch (k.keysym.scancode) {
    case SDL_SCANCODE_F1: Input::PushKey(Key::F1); break;
    case SDL_SCANCODE_GRAVE: Input::PushKey(Key::Backquote); break;
    case SDL_SCANCODE_ESCAPE: Input::PushKey(Key::Escape); break;
    case SDL_SCANCODE_SPACE: Input::PushKey(Key::Space); break;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: Input::PushKey(Key::Enter); break;
    case SDL_SCANCODE_AC_BACK: Input::PushKey(Key::Back); break;
    default: break;
  }
}

void HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Renderer::Get().Impl().UpdateWindowSize();
      // The button's release may go to another window, so the drag is ended here at its last
      // position. A release that still arrives is ignored, as g_mouseDown is already false.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && g_mouseDown) {
        g_mouseDown = false;
        Pointer(PointerPhase::Up, g_lastPointer, 1);
      }
      // Out of sight when the focus goes or the window is minimised; back when either returns.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
        Application::SetPaused(true, Application::kWindow);
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_RESTORED)
        Application::SetPaused(false, Application::kWindow);
      break;
    case SDL_APP_WILLENTERBACKGROUND: Application::SetPaused(true, Application::kBackground); break;
    case SDL_APP_DIDENTERFOREGROUND: Application::SetPaused(false, Application::kBackground); break;
    case SDL_MOUSEBUTTONDOWN:
      // While a finger holds the pointer the mouse cannot take it over; the finger case below
      // refuses in the same way while the button is down.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || g_touchDown) break;
      g_mouseDown = true;
      Pointer(PointerPhase::Down, WindowToReference(float(e.button.x), float(e.button.y)), 1);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || !g_mouseDown) break;
      Pointer(PointerPhase::Move, WindowToReference(float(e.motion.x), float(e.motion.y)), 1);
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !g_mouseDown) break;
      g_mouseDown = false;
      Pointer(PointerPhase::Up, WindowToReference(float(e.button.x), float(e.button.y)), 1);
      break;
    case SDL_FINGERDOWN:
      // Recorded before the mouse check, so the count stays right even for fingers that land
      // during a mouse drag.
      g_fingers.insert(e.tfinger.fingerId);
      if (g_mouseDown) break;
      if (!g_touchDown) {
        g_touchDown = true;
        g_primaryFinger = e.tfinger.fingerId;
        Pointer(PointerPhase::Down, FingerToReference(e.tfinger), int(g_fingers.size()));
      } else {
        // Another finger joins: the pointer stays where it is and reports the new count.
        Pointer(PointerPhase::Move, g_lastPointer, int(g_fingers.size()));
      }
      break;
    case SDL_FINGERMOTION:
      if (g_touchDown && e.tfinger.fingerId == g_primaryFinger)
        Pointer(PointerPhase::Move, FingerToReference(e.tfinger), int(g_fingers.size()));
      break;
    case SDL_FINGERUP:
      if (g_touchDown && e.tfinger.fingerId == g_primaryFinger) {
        g_touchDown = false;
        // Sent before the finger is erased, so the count includes it: a lone finger lifts with 1.
        // Fingers still down do not inherit the pointer; the next one to land does.
        Pointer(PointerPhase::Up, FingerToReference(e.tfinger), int(g_fingers.size()));
      }
      g_fingers.erase(e.tfinger.fingerId);
      break;
    case SDL_KEYDOWN: HandleKey(e.key); break;
    default: break;
  }
}

bool StartWindow(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no video device: ") + SDL_GetError();
    return false;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  // These drivers initialise without error but show nothing, so they count as a failure and Start
  // draws offscreen instead.
  if (driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0)) {
    error = std::string("the video driver \"") + driver + "\" has no display";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  g_window = SDL_CreateWindow("douse", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kOutputWidth, kOutputHeight,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!g_window) {
    error = std::string("cannot open the window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  SDL_SetWindowMinimumSize(g_window, 90, 160);
  // On failure the window and the video subsystem are undone in reverse order, leaving g_window
  // null for the offscreen fallback.
  if (!Renderer::Get().Impl().StartWindow(g_window, error)) {
    SDL_DestroyWindow(g_window);
    g_window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  return true;
}
}  // namespace

bool PlatformRuntime::Start(bool headless, std::string& error) {
  Uint32 flags = SDL_INIT_TIMER | SDL_INIT_EVENTS;
  // SDL would turn SIGTERM into a quit event that a stuck frame never reads; ours ends even that.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  TerminationSignal::Install();
  if (SDL_Init(flags) != 0) {
    error = std::string("SDL could not start: ") + SDL_GetError();
    return false;
  }
  g_started = true;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches arrive as touches, once
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");

  Renderer::Backend& out = Renderer::Get().Impl();
  if (!headless) {
    std::string why;
    // A missing window is not fatal: the reason goes to the log, not to error, and the offscreen
    // branch below takes over. Only when that fails too does Start return false.
    if (!StartWindow(why)) {
      Log::Warning("drawing offscreen: " + why);
      headless = true;
    }
  }
  if (headless && !out.StartOffscreen(kOutputWidth, kOutputHeight, error)) {
    SDL_Quit();
    g_started = false;
    return false;
  }
  g_headless = headless;
  Engine::Get().SetHeadless(headless);
  Log::Info("drawing with " + out.driverName + " at " + std::to_string(out.outputWidth) + "x" +
            std::to_string(out.outputHeight));

  Engine::Get().AddModule(&Renderer::Get(), Renderer::kModuleOrder);
  ScriptRunner::Hooks().screenshot = [](const std::string& file, std::string& err) {
    return Renderer::Get().SaveScreenshot(file, err);
  };
  Renderer::Get().SetDrawing(true);
  ScriptRunner::Hooks().drawing = [](bool on) { Renderer::Get().SetDrawing(on); };
  static bool dumpAdded = false;
  // Shutdown does not remove the dump provider, so this flag keeps a second Start from adding it
  // again.
  if (!dumpAdded) {
    dumpAdded = true;
    Engine::Get().AddDumpProvider([](nlohmann::json& j) {
      Renderer& r = Renderer::Get();
      j["render"] = {{"driver", r.Impl().driverName},
                     {"output", {r.OutputSize().x, r.OutputSize().y}},
                     {"frames", r.FramesDrawn()}};
    });
  }
  // Sound and the debug console follow the headless decision above: no audio device, no window events.
  AudioModule::Install();
  DebugConsole::Install();
  g_mouseDown = g_touchDown = false;
  g_fingers.clear();
  // Taken last, so the first RealFrameStep does not count the time spent starting up.
  g_lastCounter = SDL_GetPerformanceCounter();
  return true;
}

bool PlatformRuntime::PumpEvents() {
  if (!g_started) return true;
  SDL_Event e;
  bool keepGoing = true;
  if (TerminationSignal::Requested()) keepGoing = false;
  while (SDL_PollEvent(&e)) {
    // Tested before the hook, so a hook that consumes the event cannot hide a quit. The loop still
    // empties the queue after one.
    if (e.type == SDL_QUIT) keepGoing = false;
    if (g_eventHook && g_eventHook(e)) continue;
    // Without a window the remaining events are drained and dropped.
    if (g_window) HandleEvent(e);
  }
  return keepGoing;
}

float PlatformRuntime::RealFrameStep() {
  Uint64 now = SDL_GetPerformanceCounter();
  double s = double(now - g_lastCounter) / double(SDL_GetPerformanceFrequency());
  g_lastCounter = now;
  // A stall of 3 s counts as 0.1 s, so the game does not leap ahead, and the lower bound keeps the
  // step above zero.
  return float(s < 0.0005 ? 0.0005 : (s > 0.1 ? 0.1 : s));
}

void PlatformRuntime::Shutdown() {
  if (!g_started) return;
  // The console's font texture belongs to the renderer, and the mixer closes before SDL quits.
  DebugConsole::Uninstall();
  AudioModule::Uninstall();
  // The module and the script hooks go before the renderer stops, so neither can call into it
  // afterwards.
  Engine::Get().RemoveModule(&Renderer::Get());
  Renderer::Get().ClearQueue();
  ScriptRunner::Hooks().screenshot = nullptr;
  ScriptRunner::Hooks().drawing = nullptr;
  Renderer::Get().Impl().Stop();
  // Destroyed only after the renderer that draws into it has stopped.
  if (g_window) SDL_DestroyWindow(g_window);
  g_window = nullptr;
  SDL_Quit();
  g_started = false;
}

bool PlatformRuntime::Headless() { return g_headless; }

SDL_Window* PlatformRuntimeBackend::Window() { return g_window; }
SDL_Renderer* PlatformRuntimeBackend::SdlRenderer() { return Renderer::Get().Impl().sdl; }
void PlatformRuntimeBackend::SetEventHook(std::function<bool(const SDL_Event&)> hook) { g_eventHook = std::move(hook); }
