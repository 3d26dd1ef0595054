// The interface in the frame loop: in the input step it turns the frame's pointer events into interface
// events, in the drawing step it submits every canvas to the renderer's Screen pass (when the renderer
// runs; layout and events work without it). Install() also provides the automation script's `click` and
// the "ui" key of the dump.
#pragma once
#include <string>

#include "platform/Engine.h"
#include "platform/Math.h"
#include "platform/ui/PointerDispatcher.h"

class Button;
class UiGraphic;

class UiModule : public EngineModule {
 public:
  static constexpr int kModuleOrder = 100;  // input before gameplay modules; draws before the renderer's list

  static void Install();
  static void Uninstall();
  static bool Installed();

  // The topmost graphic taking the pointer at a screen point (reference px, top-left origin), or null.
  static UiGraphic* Raycast(Vec2 screen);
  // Whether the pointer is over an element that takes it (a full-screen touch surface counts).
  static bool IsPointerOverUi();
  static bool IsPointerOverUi(Vec2 screen);

  // `click NAME`: the first active, interactable button whose scene path is NAME or ends with "/NAME",
  // or whose OnClick has a listener named NAME, and that a finger can reach at its centre. Queues a
  // pointer down and up there (delivered in the next frame, through the normal dispatch).
  static bool Click(const std::string& name, std::string& error);
  // The button Click would press, without pressing it; null with the reason in `error`.
  static Button* FindClickable(const std::string& name, std::string& error);

  static PointerDispatcher& Pointer();

  const char* ModuleName() const override { return "Ui"; }
  void OnInput() override;
  void OnDraw() override;

 private:
  PointerDispatcher m_pointer;
};
