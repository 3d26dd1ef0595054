/*
 * Drives the static DebugConsole both by direct calls and by queued input, then checks its answers
 * and the component it edits. ConsoleTestOptions is registered with fields and operations, and
 * ConsoleScope attaches one to a scene object, hands it to the console and undoes the set-up when
 * a test ends. Pushed input takes effect in a frame, so tests run Engine frames before looking at
 * the result. Console, engine, input and clock are shared by the whole process, so a test builds
 * its ConsoleScope before touching them.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/PlatformRuntime.h"
#include "platform/PrefStore.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/TypeRegistry.h"
#include "platform/debug/DebugConsole.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

namespace {
class ConsoleTestOptions : public Component {
 public:
  // The starting values matter: tests expect 100 before an operation and 1100 after one AddCoins.
  int Coins = 100;
  float Speed = 1.5f;
  bool GodMode = false;
  std::string Label = "x";
  // Counts calls, so a test can tell that Reset ran once, or that a press on another button did
  // not reach it.
  int Resets = 0;
  void AddCoins() { Coins += 1000; }
  void Reset() { Resets++; }
};
}  // namespace

// The order here is asserted: a category takes its place from its first entry, so addCoins joins
// 金币 in the first category although Game entries stand between them.
DOUSE_COMPONENT(ConsoleTestOptions) {
  t.Field("coins", &ConsoleTestOptions::Coins, "经济", "金币");
  t.Field("speed", &ConsoleTestOptions::Speed, "Game", "Speed");
  t.Field("godMode", &ConsoleTestOptions::GodMode, "Game", "God mode");
  // Without a category and display name the field is listed under General by its registered name.
  t.Field("label", &ConsoleTestOptions::Label);
  t.Operation("addCoins", &ConsoleTestOptions::AddCoins, "经济", "加金币");
  t.Operation("reset", &ConsoleTestOptions::Reset, "Game", "Reset");
}

namespace {
// The suite shares its name with the class under test, so the set-up lives in a scope object.
struct ConsoleScope {
  ConsoleTestOptions* options;
  // The component is created after the engine reset and handed to the console last, when the
  // console is already installed.
  ConsoleScope() {
    Log::SetQuiet(true);
    Log::ClearCaptured();
    Engine::Get().Reset();
    PrefStore::OpenInMemory();
    DebugConsole::Install();
    options = SceneObject::Create("Cheats")->AddComponent<ConsoleTestOptions>();
    DebugConsole::SetOptions(options);
  }
  // The console lets go of the options before the engine reset, so it holds no pointer into the
  // scene being cleared. Dropping the added operations keeps them out of the next test's
  // categories.
  ~ConsoleScope() {
    DebugConsole::Uninstall();
    DebugConsole::SetOptions(nullptr);
    DebugConsole::ClearOperations();
    Engine::Get().Reset();
  }
  // A fixed step makes game time advance by the same amount per call, whatever the real clock
  // does.
  static void Frames(int n) {
    for (int i = 0; i < n; i++) Engine::Get().Frame(Engine::kHeadlessStep);
  }
};

// Keeps the order of the items, so comparing the result checks their order as well as their names.
std::vector<std::string> Names(const std::vector<DebugConsole::Item>& items) {
  std::vector<std::string> out;
  for (auto& i : items) out.push_back(i.displayName);
  return out;
}
}  // namespace

TEST(DebugConsole, GroupsFieldsAndOperationsByCategoryInTheirOrder) {
  ConsoleScope scope;
  // Operations added at run time follow the registered entries: Skip level lands at the end of the
  // existing Game category, while Tools is new and comes last.
  DebugConsole::AddOperation("Tools", "Say hello", [] {});
  DebugConsole::AddOperation("Game", "Skip level", [] {});
  EXPECT_EQ(DebugConsole::Categories(), (std::vector<std::string>{"经济", "Game", "General", "Tools"}));

  auto game = DebugConsole::Items("Game");
  EXPECT_EQ(Names(game), (std::vector<std::string>{"Speed", "God mode", "Reset", "Skip level"}));
  EXPECT_EQ(game[0].kind, FieldKind::Float);
  EXPECT_EQ(game[1].kind, FieldKind::Bool);
  EXPECT_EQ(game[2].type, DebugConsole::Item::Type::Operation);
  EXPECT_EQ(Names(DebugConsole::Items("经济")), (std::vector<std::string>{"金币", "加金币"}));
  EXPECT_EQ(Names(DebugConsole::Items("General")), std::vector<std::string>{"label"});  // no display name given
}

TEST(DebugConsole, OperationButtonsRunTheirFunction) {
  ConsoleScope scope;
  int said = 0;
  // The lambda counts in a local variable, which shows that an added operation runs the same way
  // as a registered one.
  DebugConsole::AddOperation("Tools", "Say hello", [&] { said++; });
  EXPECT_TRUE(DebugConsole::RunOperation("经济", "加金币"));
  EXPECT_EQ(scope.options->Coins, 1100);
  EXPECT_TRUE(DebugConsole::RunOperation("Game", "Reset"));
  EXPECT_EQ(scope.options->Resets, 1);
  EXPECT_TRUE(DebugConsole::RunOperation("Tools", "Say hello"));
  EXPECT_EQ(said, 1);
  EXPECT_FALSE(DebugConsole::RunOperation("Game", "加金币"));  // right name, wrong category
}

TEST(DebugConsole, FieldsReadAndEditThroughTheTypeRegistry) {
  ConsoleScope scope;
  EXPECT_EQ(DebugConsole::FieldValue("经济", "金币"), 100);
  std::string error;
  EXPECT_TRUE(DebugConsole::SetFieldValue("Game", "Speed", 2.5, error)) << error;
  EXPECT_FLOAT_EQ(scope.options->Speed, 2.5f);
  EXPECT_TRUE(DebugConsole::SetFieldValue("Game", "God mode", true, error)) << error;
  EXPECT_TRUE(scope.options->GodMode);

  // Text does not fit an int field: the call returns false and leaves Coins at 100. The error
  // names the field as registered, coins, not by its display name.
  EXPECT_FALSE(DebugConsole::SetFieldValue("经济", "金币", "lots", error));
  EXPECT_NE(error.find("coins"), std::string::npos);
  EXPECT_EQ(scope.options->Coins, 100);
  // An unknown name is refused on writing and gives a null value on reading.
  EXPECT_FALSE(DebugConsole::SetFieldValue("Game", "Gravity", 1, error));
  EXPECT_TRUE(DebugConsole::FieldValue("Game", "Gravity").is_null());
}

TEST(DebugConsole, DestroyedOptionsLeaveOnlyTheAddedOperations) {
  ConsoleScope scope;
  DebugConsole::AddOperation("Tools", "Say hello", [] {});
  SceneObject::Destroy(scope.options->Object());
  // The checks describe the state one frame after Destroy, not directly after the call. Nobody
  // calls SetOptions(nullptr) here: the console itself must notice that its options are gone.
  ConsoleScope::Frames(1);
  EXPECT_EQ(DebugConsole::Options(), nullptr);
  EXPECT_EQ(DebugConsole::Categories(), std::vector<std::string>{"Tools"});
  EXPECT_FALSE(DebugConsole::RunOperation("Game", "Reset"));
}

TEST(DebugConsole, F1BackquoteAndAThreeFingerTapToggleIt) {
  ConsoleScope scope;
  Input::PushKey(Key::F1);
  ConsoleScope::Frames(1);
  EXPECT_TRUE(DebugConsole::IsOpen());
  EXPECT_TRUE(Engine::Get().Dump()["console"]["open"]);
  // Either key toggles, so the second one closes what the first opened.
  Input::PushKey(Key::Backquote);
  ConsoleScope::Frames(1);
  EXPECT_FALSE(DebugConsole::IsOpen());

  // Fingers arrive one by one: the third opens it, and holding three does not toggle it again.
  Vec2 p{500, 500};
  // The last number is how many fingers are down, going 1, 2, 3 over the pushes below.
  Input::Push({PointerPhase::Down, p, 1});
  ConsoleScope::Frames(1);
  Input::Push({PointerPhase::Move, p, 2});
  Input::Push({PointerPhase::Move, p, 3});
  ConsoleScope::Frames(1);
  EXPECT_TRUE(DebugConsole::IsOpen());
  Input::Push({PointerPhase::Move, {510, 500}, 3});
  ConsoleScope::Frames(1);
  EXPECT_TRUE(DebugConsole::IsOpen());
  Input::Push({PointerPhase::Up, p, 3});
  Input::Push({PointerPhase::Down, p, 3});  // all three at once
  ConsoleScope::Frames(1);
  EXPECT_FALSE(DebugConsole::IsOpen());
  // Two fingers are too few, so the console stays closed.
  Input::Push({PointerPhase::Up, p, 3});
  Input::Push({PointerPhase::Down, p, 2});
  ConsoleScope::Frames(1);
  EXPECT_FALSE(DebugConsole::IsOpen());
}

// Open, it holds game time as the pause popup does; the hold goes with the console, however it closes,
// and never lets time run under another hold.
TEST(DebugConsole, GameTimeStandsStillWhileItIsOpen) {
  ConsoleScope scope;
  // Exact float comparison is right here: held time adds nothing, so both readings must be the
  // same value.
  auto still = [](int frames) {
    float before = Time::GameTime();
    ConsoleScope::Frames(frames);
    return Time::GameTime() == before;
  };
  DebugConsole::SetOpen(true);
  DebugConsole::SetOpen(true);  // opened twice, held once
  EXPECT_EQ(Time::TimeScale(), 0);
  EXPECT_TRUE(still(30));
  // A second hold under its own name outlives the console's: closing the console leaves time
  // still, and it runs again once this hold is released too.
  Time::Hold("under");
  DebugConsole::Toggle();
  EXPECT_TRUE(still(10));
  Time::Release("under");
  EXPECT_FALSE(still(10));

  Input::PushKey(Key::F1);
  ConsoleScope::Frames(1);
  EXPECT_TRUE(still(10));
  // Uninstalling while open must also give up the hold, or the scale would stay 0 for whatever
  // runs next.
  DebugConsole::Uninstall();
  EXPECT_EQ(Time::TimeScale(), 1);
  // Puts the console back so that the Uninstall in ConsoleScope's destructor has its counterpart.
  DebugConsole::Install();
}

TEST(DebugConsole, TakesThePointerOnlyOverItsOpenWindow) {
  ConsoleScope scope;
  Rect w = DebugConsole::WindowRect();
  // Both points share the same x, so only the 50 units beyond the window's edge in y tell them
  // apart.
  Vec2 inside = w.Center(), outside{w.x + w.w / 2, w.y - 50};
  EXPECT_FALSE(DebugConsole::WantsPointerAt(inside));
  DebugConsole::SetOpen(true);
  EXPECT_TRUE(DebugConsole::WantsPointerAt(inside));
  EXPECT_FALSE(DebugConsole::WantsPointerAt(outside));
  Input::Push({PointerPhase::Down, inside, 1});
  ConsoleScope::Frames(1);
  EXPECT_TRUE(DebugConsole::WantsPointer());
}

// Drawn on the offscreen renderer: the window shows, and a press on a button runs its operation once
// the frame is drawn.
TEST(DebugConsole, DrawnWindowShowsAndItsButtonsTakePresses) {
  ConsoleScope scope;
  std::string error;
  ASSERT_TRUE(PlatformRuntime::Start(true, error)) << error;
  SceneObject::Create("Camera")->AddComponent<Camera>()->BackgroundColor = Color(0, 1, 0);
  Vec2 out = Renderer::Get().OutputSize();
  Rect w = DebugConsole::WindowRect();
  // Scales a point in reference units to output pixels: half of kReferenceWidth becomes half of
  // the output width.
  auto pixelAt = [&](Vec2 ref) {
    return Renderer::Get().ReadPixel(int(ref.x * out.x / kReferenceWidth), int(ref.y * out.y / kReferenceHeight));
  };
  // Lies nine tenths of the way across and down the window. The camera clears to pure green, so
  // green reads 255 there until the window covers it.
  Vec2 probe{w.x + w.w * 0.9f, w.y + w.h * 0.9f};
  ConsoleScope::Frames(1);
  EXPECT_EQ(pixelAt(probe).g, 255);  // closed: the game's background

  DebugConsole::SetOpen(true);
  ConsoleScope::Frames(2);
  EXPECT_LT(pixelAt(probe).g, 128);  // the window's dark background over it
  Rect button;
  ASSERT_TRUE(DebugConsole::ItemScreenRect("经济", "加金币", button));
  EXPECT_TRUE(w.Contains(button.Center()));

  // Press and release go into separate frames, as with a real finger. Coins rising from 100 to
  // exactly 1100 proves a single run, and Resets at 0 that no other button was hit.
  Input::Push({PointerPhase::Down, button.Center(), 1});
  ConsoleScope::Frames(1);
  Input::Push({PointerPhase::Up, button.Center(), 1});
  ConsoleScope::Frames(2);
  EXPECT_EQ(scope.options->Coins, 1100);
  EXPECT_EQ(scope.options->Resets, 0);

  // Scene and console are taken down while the platform still runs. ConsoleScope's destructor
  // repeats both calls after the shutdown, so they have to stand being called twice.
  Engine::Get().Reset();
  DebugConsole::Uninstall();
  PlatformRuntime::Shutdown();
}
