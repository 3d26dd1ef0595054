/*
 * Connects the interface to the engine's frame: pointer events go to one dispatcher, and the
 * elements of each canvas are collected and handed to the renderer. It also finds buttons by name
 * for scripts and presses them by queuing input at the button's centre, so a scripted click passes
 * the same raycast as a finger. A single module instance and an installed flag hold the state that
 * Install and Uninstall switch.
 */
#include "platform/ui/UiModule.h"

#include <cstdio>

#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/ScriptRunner.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiGraphic.h"
#include "platform/ui/UiTree.h"

namespace {
UiModule& TheUiModule() {
  static UiModule m;
  return m;
}
bool g_uiInstalled = false;

std::vector<Button*> AllButtons() {
  std::vector<Button*> out;
  for (SceneObject* root : Scene::Current().Roots())
    for (Button* b : root->GetComponentsInChildren<Button>())
      if (b->IsActiveAndEnabled()) out.push_back(b);
  return out;
}

bool Matches(const Button& b, const std::string& name) {
  std::string path = b.Object()->Path();
  if (path == name) return true;
  // A suffix counts only after a slash: "Ok" matches "Popup/Ok" but not "Popup/BookOk".
  if (path.size() > name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0 &&
      path[path.size() - name.size() - 1] == '/')
    return true;
  return b.OnClick.Has(name);
}

// Why a finger at the button's centre would not press it; empty when it would.
std::string Reach(const Button& b) {
  const RectTransform* rt = RectTransform::Of(b.Object());
  if (!rt) return b.Object()->Path() + " has no RectTransform";
  Vec2 center = rt->ScreenCenter();
  if (center.x < 0 || center.y < 0 || center.x > kReferenceWidth || center.y > kReferenceHeight) {
    char buf[64];
    std::snprintf(buf, sizeof buf, " is off screen at (%.0f, %.0f)", center.x, center.y);
    return b.Object()->Path() + buf;
  }
  UiGraphic* hit = UiTree::Raycast(center);
  if (!hit) return b.Object()->Path() + " has no graphic that takes the pointer";
  // The object hit need not be the one that handles the click, so the handler found from the hit
  // graphic is compared, not the graphic itself.
  if (PointerDispatcher::FindHandler(hit->Object(), PointerHandler::kClick) != b.Object())
    return "covered by " + hit->Object()->Path();
  return "";
}
}  // namespace

void UiModule::Install() {
  if (g_uiInstalled) return;
  g_uiInstalled = true;
  TheUiModule().m_pointer.Reset();
  Engine::Get().AddModule(&TheUiModule(), kModuleOrder);
  ScriptRunner::Hooks().click = [](const std::string& name, std::string& error) { return Click(name, error); };
  // Uninstall leaves the dump provider in place, so a second Install must not add another; while
  // uninstalled the provider writes nothing.
  static bool dumpAdded = false;
  if (!dumpAdded) {
    dumpAdded = true;
    Engine::Get().AddDumpProvider([](nlohmann::json& j) {
      if (!g_uiInstalled) return;
      nlohmann::json buttons = nlohmann::json::object();
      for (Button* b : AllButtons()) buttons[b->Object()->Path()] = b->IsInteractable();
      j["ui"] = {{"buttons", buttons}, {"pointerOverUi", IsPointerOverUi()}};
    });
  }
}

void UiModule::Uninstall() {
  if (!g_uiInstalled) return;
  g_uiInstalled = false;
  Engine::Get().RemoveModule(&TheUiModule());
  TheUiModule().m_pointer.Reset();
  ScriptRunner::Hooks().click = nullptr;
}

bool UiModule::Installed() { return g_uiInstalled; }

PointerDispatcher& UiModule::Pointer() { return TheUiModule().m_pointer; }

UiGraphic* UiModule::Raycast(Vec2 screen) { return UiTree::Raycast(screen); }
bool UiModule::IsPointerOverUi() { return IsPointerOverUi(Input::PointerPosition()); }
bool UiModule::IsPointerOverUi(Vec2 screen) { return UiTree::Raycast(screen) != nullptr; }

Button* UiModule::FindClickable(const std::string& name, std::string& error) {
  Button* notInteractable = nullptr;
  std::string firstProblem;
  for (Button* b : AllButtons()) {
    if (!Matches(*b, name)) continue;
    if (!b->IsInteractable()) {
      if (!notInteractable) notInteractable = b;
      continue;
    }
    // Two buttons may answer to a name (a screen's and a popup's); the one a finger can reach wins.
    std::string problem = Reach(*b);
    if (problem.empty()) return b;
    if (firstProblem.empty()) firstProblem = problem;
  }
  // A button that is interactable but out of reach explains the failure better than a disabled
  // one, so its problem is reported first.
  if (!firstProblem.empty()) error = firstProblem;
  else if (notInteractable) error = notInteractable->Object()->Path() + " is not interactable";
  else error = "no active button has that path or a handler of that name";
  return nullptr;
}

bool UiModule::Click(const std::string& name, std::string& error) {
  Button* b = FindClickable(name, error);
  if (!b) return false;
  // Reach has already refused buttons without a RectTransform, so Of is not null here.
  Vec2 c = RectTransform::Of(b->Object())->ScreenCenter();
  // The events are only queued: true means the press is on its way, not that the button has
  // reacted.
  Input::Push({PointerPhase::Down, c});
  Input::Push({PointerPhase::Up, c});
  return true;
}

void UiModule::OnInput() { m_pointer.Process(Input::FrameEvents()); }

void UiModule::OnDraw() {
  Renderer& r = Renderer::Get();
  if (!r.Running()) return;
  for (Canvas* c : UiTree::Canvases()) {
    // Shared with the submitted lambda, which runs after this function has returned; a reference
    // to a local vector would dangle.
    auto elements = std::make_shared<std::vector<UiElement>>();
    UiTree::Collect(*c, *elements);
    if (elements->empty()) continue;
    // Drawn later in this frame's drawing step, before the deferred destroys: the graphics still exist.
    r.Submit(DrawPass::Screen, c->SortingOrder, [elements] {
      for (const UiElement& e : *elements)
        if (e.Alpha > 0.0f) e.Graphic->Draw(e.Frame, e.Alpha);
    });
  }
}
