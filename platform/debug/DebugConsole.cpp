/*
 * Keeps the state of a debug window and offers its fields and operations by category and display
 * name, to the window, the automation script and the state dump alike. Entries come from two
 * sources: the type description of the options component, and operations added at run time. The
 * engine module opens and closes the window on keys or touches, submits its drawing, and runs the
 * actions it collected at the end of the frame. Install connects all this to the engine and
 * Uninstall takes the module and event hook out again.
 */
#include "platform/debug/DebugConsole.h"

#include <algorithm>
#include <climits>
#include <map>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/internal/PlatformRuntimeBackend.h"
#include "platform/Ref.h"
#include "platform/ScriptRunner.h"
#include "platform/Time.h"
#include "platform/debug/DebugConsoleHost.h"
#include "platform/render/Renderer.h"

namespace {
// Hold and Release must both be given this same name, since it is what ties the release to the
// hold.
constexpr const char* kConsoleTimeHold = "debug console";

struct AddedOperation {
  std::string category, displayName;
  std::function<void()> run;
};

struct State {
  bool open = false;
  Ref<Component> options;
  std::vector<AddedOperation> added;
  Rect window{30, 860, 1020, 1000};  // the lower half: the game stays in sight above it
  std::map<std::string, Rect> drawnItems;
  int fingers = 0;  // fingers of the press in progress, to see a third one arrive
};
// Built on first use, so code that runs during static initialisation can reach it too.
State& S() {
  static State s;
  return s;
}

std::string CategoryOf(const std::string& c) { return c.empty() ? DebugConsole::kDefaultCategory : c; }

// Null when there is no options component; the lookups then find only the operations added at run
// time.
const ComponentType* OptionsType() {
  Component* c = S().options.Get();
  return c ? TypeRegistry::Of(*c) : nullptr;
}

// The first match wins, so two fields with the same category and display name cannot both be
// reached. The category argument is compared as given; only the stored one is mapped to the
// default.
const FieldInfo* FindField(const std::string& category, const std::string& displayName) {
  if (const ComponentType* t = OptionsType())
    for (auto& f : t->fields)
      if (CategoryOf(f.category) == category && f.displayName == displayName) return &f;
  return nullptr;
}

class ConsoleModule : public EngineModule {
 public:
  const char* ModuleName() const override { return "DebugConsole"; }

  void OnInput() override {
    for (Key k : Input::FrameKeys())
      if (k == Key::F1 || k == Key::Backquote) DebugConsole::Toggle();
    State& s = S();
    for (auto& e : Input::FrameEvents()) {
      if (e.phase == PointerPhase::Up) {
        s.fingers = 0;
        continue;
      }
      // Only the step up to three fingers toggles: events with 1, 2, 3, 3 fingers toggle once, at
      // the first 3. An Up event sets the count back to 0 and so arms the next toggle.
      if (e.fingers >= 3 && s.fingers < 3) DebugConsole::Toggle();
      s.fingers = e.fingers;
    }
  }

  void OnDraw() override {
    if (!S().open || !Renderer::Get().Running()) return;
    // The largest possible order value, for a place after whatever else the overlay pass sorts by
    // order.
    Renderer::Get().Submit(DrawPass::Overlay, INT_MAX, [] { DebugConsoleHost::Draw(); });
  }

  // What was pressed or edited in the window runs here, once the frame is drawn, never inside the drawing.
  void OnFrameEnd() override {
    for (auto& action : DebugConsoleHost::TakeActions()) action();
  }
};
ConsoleModule& Module() {
  static ConsoleModule m;
  return m;
}

std::string Unquoted(const std::string& s) {
  return s.size() >= 2 && s.front() == '"' && s.back() == '"' ? s.substr(1, s.size() - 2) : s;
}

// A value typed in the script: a quoted text, true, false, or a number.
nlohmann::json ScriptValue(const std::string& s) {
  // Quotes are tested first, so "true" in quotes stays a text and does not become a boolean.
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
  if (s == "true") return true;
  if (s == "false") return false;
  double v = ScriptRunner::Number(s);
  // Whole numbers become JSON integers, so 3.0 is passed on as 3 while 2.5 stays a double.
  if (v == double(static_cast<long long>(v))) return static_cast<long long>(v);
  return v;
}

// In the automation script, taking effect at once (the window is drawn from the next frame):
//   console open|close|toggle
//   console press CATEGORY NAME        an operation, as its button would
//   console set CATEGORY NAME VALUE    a field, as its editor would
[[maybe_unused]] const bool kConsoleVerb = [] {
  // Runs as a static initialiser, which registers the verb without a call from elsewhere. The
  // first function checks the arguments and returns an error text, empty when they are fine; the
  // second carries the command out.
  ScriptRunner::AddVerb(
      "console", {1, 4,
                  [](const std::vector<std::string>& a) -> std::string {
                    const std::string& what = a[0];
                    if (what == "open" || what == "close" || what == "toggle")
                      return a.size() == 1 ? "" : "console " + what + " takes nothing more";
                    if (what == "press") return a.size() == 3 ? "" : "console press takes a category and a name";
                    if (what == "set") {
                      if (a.size() != 4) return "console set takes a category, a name and a value";
                      try {
                        // Converted only to see whether it throws; the result is dropped and the
                        // value is converted again when the command runs.
                        ScriptValue(a[3]);
                      } catch (const std::exception&) {
                        return "\"" + a[3] + "\" is not a number, true, false or a quoted text";
                      }
                      return "";
                    }
                    return "console takes open, close, toggle, press or set, not \"" + what + "\"";
                  },
                  [](ScriptRunner& r, const ScriptCommand& c) -> ScriptTask {
                    const std::string& what = c.args[0];
                    if (what == "toggle") {
                      DebugConsole::Toggle();
                    } else if (what == "open" || what == "close") {
                      DebugConsole::SetOpen(what == "open");
                    } else if (what == "press") {
                      std::string category = Unquoted(c.args[1]), name = Unquoted(c.args[2]);
                      if (!DebugConsole::RunOperation(category, name))
                        throw ScriptFailure{1, r.Where(c) + ": console press: no operation \"" + name +
                                                   "\" under \"" + category + "\""};
                    } else {
                      std::string error;
                      if (!DebugConsole::SetFieldValue(Unquoted(c.args[1]), Unquoted(c.args[2]),
                                                       ScriptValue(c.args[3]), error))
                        throw ScriptFailure{1, r.Where(c) + ": console set: " + error};
                    }
                    co_return;
                  }});
  return true;
}();

// Every field's value, by category and display name.
nlohmann::json FieldValues() {
  // Starts as an object because a default json is null, and with no fields the dump would show
  // null instead of {}.
  nlohmann::json out = nlohmann::json::object();
  for (const std::string& category : DebugConsole::Categories())
    for (const DebugConsole::Item& item : DebugConsole::Items(category))
      if (item.type == DebugConsole::Item::Type::Field)
        out[category][item.displayName] = DebugConsole::FieldValue(category, item.displayName);
  return out;
}
}  // namespace

void DebugConsole::Install() {
  // Uninstall leaves the dump provider in place, so this flag keeps a second Install from adding
  // it twice.
  static bool dumpAdded = false;
  Engine::Get().AddModule(&Module(), kModuleOrder);
  PlatformRuntimeBackend::SetEventHook([](const SDL_Event& e) { return DebugConsoleHost::HandleEvent(e); });
  if (!dumpAdded) {
    dumpAdded = true;
    Engine::Get().AddDumpProvider([](nlohmann::json& j) {
      j["console"] = {{"open", IsOpen()}, {"categories", Categories()}, {"fields", FieldValues()}};
    });
  }
}

void DebugConsole::Uninstall() {
  // Closing goes through SetOpen so that a time hold still in force is released.
  SetOpen(false);
  Engine::Get().RemoveModule(&Module());
  PlatformRuntimeBackend::SetEventHook(nullptr);
  // The actions taken here are dropped, not run: what was pressed just before the console went
  // away has no effect.
  DebugConsoleHost::TakeActions();
  DebugConsoleHost::Shutdown();
  S().drawnItems.clear();
}

bool DebugConsole::IsOpen() { return S().open; }

void DebugConsole::SetOpen(bool open) {
  // Keeps holds and releases in pairs: opening twice holds time once, and closing a closed console
  // releases nothing.
  if (S().open == open) return;
  S().open = open;
  // The game stands still under the console, as under the pause popup, and goes on when it closes.
  if (open) Time::Hold(kConsoleTimeHold);
  else Time::Release(kConsoleTimeHold);
  Log::Info(open ? "debug console open" : "debug console closed");
}

void DebugConsole::Toggle() { SetOpen(!S().open); }

void DebugConsole::SetOptions(Component* options) { S().options = options; }
Component* DebugConsole::Options() { return S().options.Get(); }

void DebugConsole::AddOperation(const std::string& category, const std::string& displayName,
                                std::function<void()> run) {
  // The category is mapped to the default here, once, which is why later loops over added
  // operations compare it directly.
  S().added.push_back({CategoryOf(category), displayName, std::move(run)});
}

void DebugConsole::ClearOperations() { S().added.clear(); }

// Lists each category once, in order of first appearance: the component's fields, then its
// operations, then the added ones. The linear search keeps that order, which a set would lose.
std::vector<std::string> DebugConsole::Categories() {
  std::vector<std::string> out;
  auto note = [&](const std::string& c) {
    if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
  };
  if (const ComponentType* t = OptionsType()) {
    for (auto& f : t->fields) note(CategoryOf(f.category));
    for (auto& op : t->operations) note(CategoryOf(op.category));
  }
  for (auto& op : S().added) note(op.category);
  return out;
}

std::vector<DebugConsole::Item> DebugConsole::Items(const std::string& category) {
  std::vector<Item> out;
  if (const ComponentType* t = OptionsType()) {
    for (auto& f : t->fields)
      if (CategoryOf(f.category) == category) out.push_back({Item::Type::Field, f.name, f.displayName, f.kind});
    for (auto& op : t->operations)
      if (CategoryOf(op.category) == category) out.push_back({Item::Type::Operation, op.name, op.displayName});
  }
  // An added operation has no separate internal name, so its display name fills both places.
  for (auto& op : S().added)
    if (op.category == category) out.push_back({Item::Type::Operation, op.displayName, op.displayName});
  return out;
}

nlohmann::json DebugConsole::FieldValue(const std::string& category, const std::string& displayName) {
  const FieldInfo* f = FindField(category, displayName);
  // A null json stands for an unknown field. A field found means the options component was there a
  // moment ago, so it can be dereferenced.
  return f ? f->get(*S().options.Get()) : nlohmann::json();
}

bool DebugConsole::SetFieldValue(const std::string& category, const std::string& displayName,
                                 const nlohmann::json& value, std::string& error) {
  const FieldInfo* f = FindField(category, displayName);
  if (!f) {
    error = "no field \"" + displayName + "\" under \"" + category + "\"";
    return false;
  }
  try {
    RefContext ctx;
    ctx.source = "debug console";
    // The setter reports a value it cannot take by throwing; the catch below turns that into the
    // error text, led by the field's internal name.
    f->set(*S().options.Get(), value, ctx);
    return true;
  } catch (const std::exception& e) {
    error = f->name + ": " + e.what();
    return false;
  }
}

bool DebugConsole::RunOperation(const std::string& category, const std::string& displayName) {
  // The component's own operations are searched first, so one of them hides an added operation
  // with the same category and name.
  if (const ComponentType* t = OptionsType())
    for (auto& op : t->operations)
      if (CategoryOf(op.category) == category && op.displayName == displayName) {
        op.run(*S().options.Get());
        return true;
      }
  for (auto& op : S().added)
    if (op.category == category && op.displayName == displayName) {
      // A copy: the operation may add or clear operations while it runs.
      auto run = op.run;
      // An entry with an empty function does nothing but still counts as found, so the caller gets
      // true.
      if (run) run();
      return true;
    }
  return false;
}

bool DebugConsole::WantsPointer() {
  if (!S().open) return false;
  // The host is asked only while it is live; otherwise, or when it declines, the window rectangle
  // decides.
  if (DebugConsoleHost::Live() && DebugConsoleHost::WantsMouse()) return true;
  return WantsPointerAt(Input::PointerPosition());
}

bool DebugConsole::WantsPointerAt(Vec2 p) { return S().open && S().window.Contains(p); }
Rect DebugConsole::WindowRect() { return S().window; }
void DebugConsole::SetWindowRect(Rect r) { S().window = r; }

// Gives the rectangle last noted for the item, and leaves out untouched when none was.
bool DebugConsole::ItemScreenRect(const std::string& category, const std::string& displayName, Rect& out) {
  auto it = S().drawnItems.find(category + '\n' + displayName);
  if (it == S().drawnItems.end()) return false;
  out = it->second;
  return true;
}

void DebugConsole::NoteItemScreenRect(const std::string& category, const std::string& displayName, Rect r) {
  // The newline keeps the two parts of the key apart: "a" with "bc" and "ab" with "c" would
  // otherwise share one. A later note for the same item replaces the earlier one.
  S().drawnItems[category + '\n' + displayName] = r;
}
