/*
 * Drives the UI layer as a player or a script would, and checks who receives input, where elements
 * land and what gets drawn. The pointer tests build a small tree under a canvas, queue events with
 * Input::Push and then run a frame, since the queue is handled only then. Test rectangles are
 * given on the 1080 x 1920 reference screen with y down, while layout positions have y up, so
 * Element and the expected numbers convert between the two. Tables that rearrange the tree reset
 * the engine or destroy their objects, so no case sees the elements of the one before.
 */
#include <functional>
#include <string>
#include <vector>

#include "platform/Input.h"
#include "platform/PlatformRuntime.h"
#include "platform/Prefab.h"
#include "platform/Scene.h"
#include "platform/ScriptRunner.h"
#include "platform/Signal.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/TouchMask.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiModule.h"
#include "platform/ui/UiText.h"
#include "tests/EngineFixture.h"

namespace {
// Writes down every pointer event it takes, e.g. "down", "drag".
struct PointerLog : Component, PointerHandler {
  // Both lists grow together in Add, so data[i] holds the details of events[i].
  std::vector<std::string> events;
  std::vector<PointerEventData> data;
  void Add(const char* what, const PointerEventData& e) {
    events.push_back(what);
    data.push_back(e);
  }
  void OnPointerDown(const PointerEventData& e) override { Add("down", e); }
  void OnPointerUp(const PointerEventData& e) override { Add("up", e); }
  void OnPointerClick(const PointerEventData& e) override { Add("click", e); }
  void OnBeginDrag(const PointerEventData& e) override { Add("begin", e); }
  void OnDrag(const PointerEventData& e) override { Add("drag", e); }
  void OnEndDrag(const PointerEventData& e) override { Add("end", e); }
  std::string Joined() const {
    std::string s;
    for (auto& e : events) s += (s.empty() ? "" : " ") + e;
    return s;
  }
};

// An element with centre anchors placed by its screen rectangle (top-left origin).
RectTransform* Element(const std::string& name, SceneObject* parent, Rect screen) {
  RectTransform* rt = RectTransform::Create(name, parent);
  Vec2 c = screen.Center();
  // The offset is taken from the screen centre and y is flipped: {340, 900, 400, 150} has its
  // centre at (540, 975), which gives (0, -15). It is exact only under a parent that is itself
  // centred on the screen; under any other parent the element shifts by that parent's own offset.
  rt->AnchoredPosition = {c.x - kReferenceWidth / 2, kReferenceHeight / 2 - c.y};
  rt->SizeDelta = {screen.w, screen.h};
  return rt;
}

struct Clickable {
  Button* button;
  int* clicks;
};

Clickable MakeButton(const std::string& name, SceneObject* parent, Rect screen) {
  RectTransform* rt = Element(name, parent, screen);
  rt->Object()->AddComponent<UiImage>()->SpriteName = "ui_button_green";
  auto* b = rt->Object()->AddComponent<Button>();
  auto clicks = std::make_shared<int>(0);
  // The listener gets a name as well as a function, so a button called Retry can also be looked up
  // by the handler name OnClickRetry.
  b->OnClick.Add("OnClick" + name, [clicks] { ++*clicks; });
  // The count lives as long as the listener, which lives as long as the button.
  return {b, clicks.get()};
}

// The full-screen element under the screens that gets whatever nothing above took.
PointerLog* MakeTouchSurface(SceneObject* canvas) {
  RectTransform* rt = RectTransform::Create("TouchSurface", canvas);
  rt->Stretch();
  // The image gives the surface something to be hit while nothing of it shows; the log component
  // added below then takes the events.
  rt->Object()->AddComponent<UiImage>()->Color = Color::Clear();
  rt->Object()->SetAsFirstSibling();
  return rt->Object()->AddComponent<PointerLog>();
}

// Only queues the two events. Nobody is pressed or clicked until the next frame, which handles
// both of them in order.
void Tap(Vec2 p) {
  Input::Push({PointerPhase::Down, p});
  Input::Push({PointerPhase::Up, p});
}

void ExpectRect(Rect actual, Rect expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.w, expected.w, 1e-3f);
  EXPECT_NEAR(actual.h, expected.h, 1e-3f);
}

class Ui : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    UiModule::Install();
    // The module is installed before the first canvas is created, and TearDown removes it before
    // the engine fixture goes.
    root = Canvas::Create("UIRoot")->Object();
  }
  void TearDown() override {
    UiModule::Uninstall();
    EngineFixture::TearDown();
  }
  SceneObject* root = nullptr;
};
}  // namespace

TEST_F(Ui, TopmostElementTakesThePointer) {
  // A sits under B where they overlap (B is the later sibling); A alone on the left, B alone on the right.
  const Vec2 overlap{500, 900}, aOnly{320, 900};
  struct Case {
    const char* name;
    // Changes the standard scene of surface, A and B before the tap. The first argument is the
    // canvas, whatever a case calls it.
    std::function<void(SceneObject* root, Button* a, Button* b)> arrange;
    const char* expected;  // "A", "B" or "surface"
  };
  const Case cases[] = {
      {"later sibling is on top", [](SceneObject*, Button*, Button*) {}, "B"},
      {"first sibling goes under", [](SceneObject*, Button*, Button* b) { b->Object()->SetAsFirstSibling(); }, "A"},
      {"inactive takes nothing", [](SceneObject*, Button*, Button* b) { b->Object()->SetActive(false); }, "A"},
      {"group that does not block lets it through",
       [](SceneObject*, Button*, Button* b) { b->Object()->AddComponent<CanvasGroup>()->BlocksRaycasts = false; },
       "A"},
      {"a label that is not a raycast target does not cover",
       [](SceneObject* surface, Button*, Button*) {
         Element("Label", surface, {0, 0, 1080, 1920})->Object()->AddComponent<UiText>()->Text = "hello";
       },
       "B"},
      {"a child icon hands the press to its button",
       [](SceneObject*, Button*, Button* b) {
         // Placed relative to B's centre at (600, 900), the icon ends up centred on (610, 890),
         // which still covers the tap at (500, 900). The icon has no handler of its own, so the
         // press goes up to its parent.
         Element("Icon", b->Object(), {400, 800, 300, 300})->Object()->AddComponent<UiImage>();
       },
       "B"},
      {"higher sorting order wins though earlier in the scene",
       [](SceneObject*, Button* a, Button*) {
         Canvas* top = Canvas::Create("Top", nullptr, 5);
         // Being first in the scene would put this canvas underneath if sibling order decided
         // between canvases, so only the sorting order of 5 can bring A to the top.
         top->Object()->SetAsFirstSibling();
         a->Object()->SetParent(top->Object(), false);
       },
       "A"},
      {"equal sorting order: the later canvas wins",
       [](SceneObject*, Button* a, Button*) { a->Object()->SetParent(Canvas::Create("Later")->Object(), false); },
       "A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty scene and builds its own canvas instead of using the
    // fixture's root.
    Engine::Get().Reset();
    SceneObject* canvas = Canvas::Create("UIRoot")->Object();
    PointerLog* surface = MakeTouchSurface(canvas);
    // A spans x 200 to 600 and B spans x 400 to 800, so a tap at x 500 hits both rectangles and
    // one at x 320 hits only A.
    Clickable a = MakeButton("A", canvas, {200, 800, 400, 200});
    Clickable b = MakeButton("B", canvas, {400, 800, 400, 200});
    c.arrange(canvas, a.button, b.button);
    Tap(overlap);
    Frames(1);
    std::string got = *a.clicks ? "A" : *b.clicks ? "B" : surface->events.empty() ? "nobody" : "surface";
    EXPECT_EQ(got, c.expected);
    // The line that fills got would report just A if both buttons had clicked; the sum shows that
    // exactly one did.
    EXPECT_EQ(*a.clicks + *b.clicks, got == "surface" ? 0 : 1);
    if (got != "surface") {
      EXPECT_TRUE(surface->events.empty());
    }
  }
  // Off the overlap, the lower button is reachable.
  Engine::Get().Reset();
  SceneObject* canvas = Canvas::Create("UIRoot")->Object();
  Clickable a = MakeButton("A", canvas, {200, 800, 400, 200});
  MakeButton("B", canvas, {400, 800, 400, 200});
  Tap(aOnly);
  Frames(1);
  EXPECT_EQ(*a.clicks, 1);
}

TEST_F(Ui, TouchMaskSwallowsEverythingBelowIt) {
  PointerLog* surface = MakeTouchSurface(root);
  Clickable play = MakeButton("Play", root, {340, 900, 400, 150});
  SceneObject* popup = Canvas::Create("Popup", nullptr, 10)->Object();
  // The mask is given no rectangle here. That taps at (100, 100) and (540, 975) both land on it
  // shows that it covers the screen by itself.
  auto* mask = RectTransform::Create("Mask", popup)->Object()->AddComponent<TouchMask>();
  int maskTaps = 0;
  mask->OnClick.Add([&] { maskTaps++; });

  Tap({540, 975});  // on Play
  Tap({100, 100});  // on the surface
  Input::Push({PointerPhase::Down, {100, 1500}});
  Input::Push({PointerPhase::Move, {400, 1500}});
  Input::Push({PointerPhase::Up, {400, 1500}});
  Frames(1);
  EXPECT_EQ(*play.clicks, 0);
  EXPECT_TRUE(surface->events.empty()) << surface->Joined();
  EXPECT_EQ(maskTaps, 2);  // the drag was no tap
  EXPECT_TRUE(UiModule::IsPointerOverUi({540, 975}));

  // Hiding the popup's canvas takes the mask out of the way, so the same tap now reaches Play.
  popup->SetActive(false);
  Tap({540, 975});
  Frames(1);
  EXPECT_EQ(*play.clicks, 1);
}

TEST_F(Ui, TouchSurfaceGetsWhatNothingAboveTook) {
  PointerLog* surface = MakeTouchSurface(root);
  Clickable retry = MakeButton("Retry", root, {900, 60, 120, 120});

  Tap({900 + 60, 120});  // the button's centre
  Frames(1);
  EXPECT_EQ(*retry.clicks, 1);
  EXPECT_TRUE(surface->events.empty());

  // The move to x 304 is 4 from the press and produces no event. The one to x 330 is 30 away and
  // produces two, begin and drag.
  Input::Push({PointerPhase::Down, {300, 1000}});
  Input::Push({PointerPhase::Move, {304, 1000}});  // under the drag threshold
  Input::Push({PointerPhase::Move, {330, 1000}});
  Frames(1);
  Input::Push({PointerPhase::Move, {900, 120}});  // over the button: the drag stays with the surface
  Input::Push({PointerPhase::Up, {900, 120}});
  Frames(1);
  EXPECT_EQ(surface->Joined(), "down begin drag drag up end");
  // Releasing over the button is no click, because the press began on the surface.
  EXPECT_EQ(*retry.clicks, 1);
  // The entries are down, begin, drag, drag, up and end, so index 3 is the second drag.
  const PointerEventData& second = surface->data[3];
  EXPECT_EQ(second.position, Vec2(900, 120));
  // The delta counts from the previous move at (330, 1000), not from the press: 900 - 330 is 570
  // and 120 - 1000 is -880.
  EXPECT_EQ(second.delta, Vec2(570, -880));
  EXPECT_EQ(second.pressPosition, Vec2(300, 1000));
}

TEST_F(Ui, PressEndsWhereItStartedAndClicksOnlyThere) {
  PointerLog* surface = MakeTouchSurface(root);
  Clickable ok = MakeButton("Ok", root, {340, 900, 400, 150});
  // Down on the button, up elsewhere: the button sees its up, nobody clicks.
  Input::Push({PointerPhase::Down, {540, 975}});
  // The frame between down and up is needed to see the pressed state; with both in one frame it
  // would be over before the check.
  Frames(1);
  EXPECT_TRUE(ok.button->IsPressed());
  Input::Push({PointerPhase::Up, {540, 1500}});
  Frames(1);
  EXPECT_FALSE(ok.button->IsPressed());
  EXPECT_EQ(*ok.clicks, 0);
  EXPECT_TRUE(surface->events.empty());
  // Down elsewhere, up on the button: no click either.
  Input::Push({PointerPhase::Down, {540, 1500}});
  Input::Push({PointerPhase::Up, {540, 975}});
  Frames(1);
  EXPECT_EQ(*ok.clicks, 0);
  // No move was queued, yet a drag begins: the up lies 525 away from the press, so the begin and
  // drag events are sent before the up itself.
  EXPECT_EQ(surface->Joined(), "down begin drag up end");
}

TEST_F(Ui, ButtonTakesNoPressWhileNotInteractable) {
  struct Case {
    const char* name;
    std::function<void(Button*, SceneObject* screen)> disable, enable;
  };
  // Three separate switches decide whether a button can be pressed: its own flag, a group above it
  // and the component being enabled. Each case turns off one and later turns the same one back on.
  const Case cases[] = {
      {"itself", [](Button* b, SceneObject*) { b->SetInteractable(false); },
       [](Button* b, SceneObject*) { b->SetInteractable(true); }},
      {"through a canvas group", [](Button*, SceneObject* s) { s->GetComponent<CanvasGroup>()->Interactable = false; },
       [](Button*, SceneObject* s) { s->GetComponent<CanvasGroup>()->Interactable = true; }},
      {"component disabled", [](Button* b, SceneObject*) { b->SetEnabled(false); },
       [](Button* b, SceneObject*) { b->SetEnabled(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Get().Reset();
    SceneObject* canvas = Canvas::Create("UIRoot")->Object();
    PointerLog* surface = MakeTouchSurface(canvas);
    RectTransform* screen = RectTransform::Create("Screen", canvas);
    screen->Stretch();
    // Every case gets the group, since the canvas group case fetches it with GetComponent and uses
    // the result directly.
    screen->Object()->AddComponent<CanvasGroup>();
    Clickable b = MakeButton("Next", screen->Object(), {340, 900, 400, 150});
    c.disable(b.button, screen->Object());
    Tap({540, 975});
    Frames(1);
    EXPECT_EQ(*b.clicks, 0);
    EXPECT_FALSE(b.button->IsInteractable());
    EXPECT_TRUE(surface->events.empty());  // still in the way of what is behind it
    std::string err;
    // The lookup by name obeys the same rule as a real tap, so a script can't press a button that
    // a player couldn't.
    EXPECT_FALSE(UiModule::Click("Next", err));

    c.enable(b.button, screen->Object());
    Tap({540, 975});
    Frames(1);
    // The count is 1 and not 2: the tap made while the button was disabled was dropped, not kept
    // for later.
    EXPECT_EQ(*b.clicks, 1);
  }
}

TEST_F(Ui, ButtonTintsItsGraphicByState) {
  Clickable b = MakeButton("Go", root, {340, 900, 400, 150});
  auto* image = b.button->Object()->GetComponent<UiImage>();
  Input::Push({PointerPhase::Down, {540, 975}});
  Frames(1);
  // The down has no up yet, so the button is still held when the frame ends and shows its pressed
  // tint.
  EXPECT_EQ(image->StateTint, b.button->PressedColor);
  Input::Push({PointerPhase::Up, {540, 975}});
  Frames(1);
  EXPECT_EQ(image->StateTint, b.button->NormalColor);
  // The group sits on the canvas, not on the button, so the state has to be found through the
  // button's parents. The tint follows on the next frame.
  root->AddComponent<CanvasGroup>()->Interactable = false;
  Frames(1);
  EXPECT_EQ(image->StateTint, b.button->DisabledColor);
  EXPECT_EQ(image->Color, Color::White());  // the game's colour is left alone
}

TEST_F(Ui, ClickFindsButtonsByPathOrHandlerName) {
  RectTransform* game = RectTransform::Create("GameScreen", root);
  game->Stretch();
  Clickable retry = MakeButton("Retry", game->Object(), {900, 60, 120, 120});
  Clickable settings = MakeButton("Settings", game->Object(), {60, 60, 120, 120});
  // This button now has two listeners, OnClickSettings from MakeButton and this empty one. A click
  // found through the second name runs both, which is why the counter of the first can prove it.
  settings.button->OnClick.Add("OnClickReset", [] {});
  Clickable hidden = MakeButton("Hidden", game->Object(), {60, 600, 120, 120});
  Clickable under = MakeButton("Under", game->Object(), {400, 1200, 200, 200});
  // The cover is a later sibling and spans (300, 1100) to (700, 1500), so it hides the whole of
  // Under, which spans (400, 1200) to (600, 1400).
  Element("Cover", game->Object(), {300, 1100, 400, 400})->Object()->AddComponent<UiImage>();
  hidden.button->Object()->SetActive(false);

  struct Case {
    const char* name;
    int* clicks;      // null: the click fails
    const char* error;
  };
  // A path may leave out leading parents but has to match whole names, so GameScreen/Retry is
  // found and etry is not. A button that is found but covered gets a different error, naming what
  // covers it.
  const Case cases[] = {
      {"UIRoot/GameScreen/Retry", retry.clicks, ""},
      {"Retry", retry.clicks, ""},
      {"GameScreen/Retry", retry.clicks, ""},
      {"OnClickReset", settings.clicks, ""},
      {"etry", nullptr, "no active button has that path or a handler of that name"},
      {"Hidden", nullptr, "no active button has that path or a handler of that name"},
      {"Under", nullptr, "covered by UIRoot/GameScreen/Cover"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Retry is clicked by three of the cases, so each one compares with the count from just before
    // it.
    int before = c.clicks ? *c.clicks : 0;
    std::string err;
    bool ok = ScriptRunner::Hooks().click(c.name, err);
    EXPECT_EQ(ok, c.clicks != nullptr);
    EXPECT_EQ(err, c.error);
    Frames(1);
    if (c.clicks) {
      EXPECT_EQ(*c.clicks, before + 1);
    }
  }
  EXPECT_EQ(*under.clicks, 0);

  // Through the script verb, and visible in the dump.
  ScriptRunner script(ScriptRunner::Parse("click Retry\nexpect ui.buttons.UIRoot/GameScreen/Retry == true\n", "s"), "s");
  while (script.BeforeFrame()) Frames(1);
  EXPECT_EQ(script.ExitCode(), 0);
  // Three clicks came from the table and one from the script.
  EXPECT_EQ(*retry.clicks, 4);
  retry.button->SetInteractable(false);
  // A button that can't be pressed stays in the dump with the value false instead of dropping out
  // of it.
  EXPECT_EQ(Engine::Get().Dump()["ui"]["buttons"]["UIRoot/GameScreen/Retry"], false);
}

TEST_F(Ui, AnchorsAndPivotFollowTheParentsRectangle) {
  // The parent is centred on the screen (540, 960); the table gives the child's screen rectangle for a
  // 400 x 300 parent and for the same parent widened to 600.
  struct Case {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, position, size;
    Rect narrow, wide;
  };
  // The narrow parent spans (340, 810) to (740, 1110). For the top-right case the pivot goes 10
  // left of and 10 below the corner (740, 810), to (730, 820), and the 100 wide child starts at x
  // 630. Widening the parent moves that corner to x 840 and the child to 730. Between split
  // anchors the size is added to the parent's: 400 - 40 gives a width of 360.
  const Case cases[] = {
      {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {630, 820, 100, 50}, {730, 820, 100, 50}},
      {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 20}, {100, 50}, {490, 915, 100, 50},
       {490, 915, 100, 50}},
      {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, {360, 820, 360, 280},
       {260, 820, 560, 280}},
      {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 60}, {340, 1045, 400, 60}, {240, 1045, 600, 60}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RectTransform* parent = RectTransform::Create("Panel", root);
    parent->SizeDelta = {400, 300};
    RectTransform* child = RectTransform::Create("Child", parent->Object());
    child->SetAnchors(c.anchorMin, c.anchorMax);
    child->Pivot = c.pivot;
    child->AnchoredPosition = c.position;
    child->SizeDelta = c.size;
    ExpectRect(child->WorldRect(), c.narrow);
    parent->SetSizeDeltaX(600);
    // No frame runs after the resize, so the rectangle has to be worked out from the parent's
    // current size when it is asked for.
    ExpectRect(child->WorldRect(), c.wide);
    SceneObject::Destroy(parent->Object());
    Frames(1);
  }
}

TEST_F(Ui, OffsetsMoveOneCornerAndScaleAppliesAboutThePivot) {
  RectTransform* panel = RectTransform::Create("Panel", root);
  panel->SizeDelta = {400, 300};
  RectTransform* bar = RectTransform::Create("Bar", panel->Object());
  bar->Stretch();
  bar->SetOffsetMin({10, 20});
  bar->SetOffsetMax({-30, -40});
  EXPECT_EQ(bar->OffsetMin(), Vec2(10, 20));
  EXPECT_EQ(bar->OffsetMax(), Vec2(-30, -40));
  // The minimum offset moves the bottom-left corner and the maximum the top-right one, with y up.
  // From the panel's (340, 810) to (740, 1110) this leaves x 350 to 710 and y 850 to 1090.
  ExpectRect(bar->WorldRect(), {350, 850, 360, 240});
  panel->Object()->SetLocalScale({2, 2, 1});  // about the panel's pivot, the screen centre
  // Distances from (540, 960) double: the left edge was 190 away and is now 380 away, at 160, and
  // the top goes from 110 away to 220, at 740.
  ExpectRect(bar->WorldRect(), {160, 740, 720, 480});
}

TEST_F(Ui, ScreenPointToLocalPointRoundTrip) {
  RectTransform* panel = RectTransform::Create("Panel", root);
  panel->AnchoredPosition = {120, -300};
  panel->SizeDelta = {500, 400};
  // Rotation together with unequal scales makes the order of the steps matter, so an inverse that
  // undoes them in the wrong order misses the points below.
  panel->Object()->SetLocalRotation(30);
  panel->Object()->SetLocalScale({1.5f, 0.8f, 1});
  RectTransform* marker = RectTransform::Create("Marker", panel->Object());  // anchors at the panel's pivot
  SceneObject* camObject = SceneObject::Create("Camera");
  camObject->SetPosition({3, -2, -10});
  Camera* camera = camObject->AddComponent<Camera>();

  for (Vec2 world : {Vec2{0, 0}, Vec2{4.5f, 1}, Vec2{-2, -6}}) {
    Vec2 screen = camera->WorldToScreenPoint(world);
    Vec2 local;
    ASSERT_TRUE(panel->ScreenPointToLocalPoint(screen, local));
    Vec2 back = panel->LocalPointToScreenPoint(local);
    EXPECT_NEAR(back.x, screen.x, 1e-2f);
    EXPECT_NEAR(back.y, screen.y, 1e-2f);
    // The marker hangs from the panel's centre, so a local point can be used directly as its
    // anchored position, and its centre must come back to the same screen point.
    marker->AnchoredPosition = local;
    EXPECT_NEAR(marker->ScreenCenter().x, screen.x, 1e-2f);
    EXPECT_NEAR(marker->ScreenCenter().y, screen.y, 1e-2f);
  }
  // The screen is y down, layout is y up: a point above the centre has a positive local y.
  panel->Object()->SetLocalRotation(0);
  panel->Object()->SetLocalScale({1, 1, 1});
  Vec2 local;
  // With the offset (120, -300) the panel's centre is at (660, 1260) on the screen, so y 1160 is
  // 100 above it.
  ASSERT_TRUE(panel->ScreenPointToLocalPoint({660, 1160}, local));
  EXPECT_NEAR(local.x, 0, 1e-3f);
  EXPECT_NEAR(local.y, 100, 1e-3f);
  panel->Object()->SetLocalScale({0, 1, 1});
  // A scale of 0 flattens the panel to a line. The mapping has no inverse then, and the call
  // reports failure instead of dividing by zero.
  EXPECT_FALSE(panel->ScreenPointToLocalPoint({660, 1160}, local));
}

TEST_F(Ui, DrawsCanvasesInOrderUpTheRightWayWithGroupsAndFills) {
  std::string error;
  ASSERT_TRUE(PlatformRuntime::Start(true, error)) << error;
  // Shuts the runtime down on every way out of the test, and before TearDown runs. It is declared
  // after the start check, so a start that failed is not shut down here.
  struct Stop {
    ~Stop() { PlatformRuntime::Shutdown(); }
  } stop;
  Renderer& r = Renderer::Get();
  // A plain white sprite leaves the image colour unchanged when the two are multiplied, so the
  // probes can compare with the colours given below.
  r.CreateSprite("ui_test_solid", Image(16, 16, Rgba{255, 255, 255, 255}));
  auto solid = [](SceneObject* parent, const char* name, Rect screen, Color c) {
    UiImage* img = Element(name, parent, screen)->Object()->AddComponent<UiImage>();
    img->SpriteName = "ui_test_solid";
    img->Color = c;
    return img;
  };
  const Color red{1, 0, 0}, blue{0, 0, 1}, green{0, 1, 0};
  // Created first but sorted above the root canvas.
  SceneObject* top = Canvas::Create("Top", nullptr, 3)->Object();
  top->SetAsFirstSibling();
  solid(root, "Red", {100, 100, 400, 400}, red);
  solid(top, "Blue", {300, 300, 400, 400}, blue);
  solid(root, "Hidden", {600, 1000, 200, 200}, green)->Object()->AddComponent<CanvasGroup>()->Alpha = 0;
  UiImage* half = solid(root, "Half", {100, 1400, 400, 200}, green);
  half->Type = UiImageType::Filled;
  // Half of the 400 width is painted, x 100 to 300, so the probe at x 150 finds green and the one
  // at x 450 finds background.
  half->FillAmount = 0.5f;
  RectTransform* corner = RectTransform::Create("Corner", root);
  corner->AnchorAt({0, 1});  // top-left corner of the screen, y up in layout
  corner->SizeDelta = {80, 80};
  corner->Object()->AddComponent<UiImage>()->Color = blue;
  Frames(2);

  struct Probe {
    Vec2 at;
    Rgba expected;
  };
  // kNone is no colour to match. It marks the probe at the bottom left, which only has to differ
  // from blue and so catches a corner element drawn upside down.
  const Rgba kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kGreen{0, 255, 0, 255}, kNone{0, 0, 0, 255};
  Rgba background = r.ReadPixel(2, int(r.OutputSize().y) - 2);
  const Probe probes[] = {
      {{150, 150}, kRed}, {{400, 400}, kBlue}, {{650, 650}, kBlue}, {{700, 1100}, background},
      {{150, 1500}, kGreen}, {{450, 1500}, background}, {{40, 40}, kBlue}, {{40, 1880}, kNone},
  };
  for (const Probe& p : probes) {
    Vec2 out = r.OutputSize();
    // Probes are in reference units and are scaled to the real output: on one of 540 x 960, (400,
    // 400) reads pixel (200, 200).
    Rgba got = r.ReadPixel(int(p.at.x * out.x / kReferenceWidth), int(p.at.y * out.y / kReferenceHeight));
    if (p.expected == kNone) {
      EXPECT_NE(got, kBlue) << p.at.x << "," << p.at.y;
      continue;
    }
    EXPECT_NEAR(got.r, p.expected.r, 8) << p.at.x << "," << p.at.y;
    EXPECT_NEAR(got.g, p.expected.g, 8) << p.at.x << "," << p.at.y;
    EXPECT_NEAR(got.b, p.expected.b, 8) << p.at.x << "," << p.at.y;
  }

  // Best fit: the largest size that still fits the box, never under the minimum.
  UiText* text = Element("Text", root, {0, 0, 300, 120})->Object()->AddComponent<UiText>();
  text->Text = "A line long enough to need shrinking";
  text->FontSize = 80;
  text->BestFit = true;
  float size = text->FittedFontSize({300, 120});
  EXPECT_LT(size, 80);
  const bool display = text->UsesDisplayFace();  // a text this big is set in the display face
  EXPECT_TRUE(display);
  Vec2 m = r.MeasureText(text->Text, size, 300, display);
  EXPECT_LE(m.y, 120.5f);
  // Two units more no longer fit, so the size found is the largest one to within that step, not
  // just some size that fits.
  EXPECT_GT(r.MeasureText(text->Text, size + 2, 300, display).y, 120);
  // The two faces give different widths, so measuring with the wrong one would show up in the
  // checks above.
  EXPECT_NE(r.MeasureText(text->Text, 80, 0, true).x, r.MeasureText(text->Text, 80, 0, false).x);
  text->MinFontSize = 70;
  // The minimum wins over the box: 70 is returned although the text is then too tall for it.
  EXPECT_EQ(text->FittedFontSize({300, 120}), 70);
}

TEST_F(Ui, CopiedButtonTintsItsOwnCopy) {
  Clickable b = MakeButton("Buy", root, {340, 900, 400, 150});
  SceneObject* copy = Prefab::Instantiate(*b.button->Object(), root);
  auto* cb = copy->GetComponent<Button>();
  // The reference has to point into the copy. If it still pointed at the original's image,
  // pressing the copy would tint the wrong button.
  EXPECT_EQ(cb->TargetGraphic.Get(), copy->GetComponent<UiImage>());
  EXPECT_EQ(copy->GetComponent<RectTransform>()->SizeDelta, Vec2(400, 150));
  EXPECT_EQ(cb->OnClick.Count(), 0);  // listeners are wired in code, not copied
}

TEST_F(Ui, SignalListenersChangedDuringInvoke) {
  Signal<int> s;
  std::vector<std::string> calls;
  int late = 0;
  // This listener edits the signal while it is being invoked: it removes one whose turn is still
  // to come and adds another at the end.
  s.Add("first", [&](int v) {
    calls.push_back("first" + std::to_string(v));
    s.Remove("second");
    s.Add("late", [&](int) { late++; });
  });
  s.Add("second", [&](int) { calls.push_back("second"); });
  s.Invoke(1);
  // A removal counts at once, so second is skipped in the same round, while an added listener
  // waits for the next Invoke.
  EXPECT_EQ(calls, std::vector<std::string>{"first1"});
  EXPECT_EQ(late, 0);
  EXPECT_TRUE(s.Has("late"));
  EXPECT_FALSE(s.Has("second"));
  // A listener without a name is known only by the id that Add returns.
  int id = s.Add([&](int) { calls.push_back("anon"); });
  s.Remove(id);
  s.Invoke(2);
  // The late listener added in the first round runs now; the one that first adds during this round
  // doesn't, so the count is 1.
  EXPECT_EQ(late, 1);
  EXPECT_EQ(calls.back(), "first2");
}
