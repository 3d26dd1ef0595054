// An interface on a canvas: buttons (by tint, by sprite, one that is not interactable), filled bars, a
// touch surface behind everything, and a popup on a higher canvas that fades in and out behind an input
// blocker.
//   example_buttons_and_popups [--headless] [--script FILE] [--frames N] [--screenshot FILE]
// demo.txt fills the bar, taps the background, opens and closes the popup and opens it again.
#include <algorithm>
#include <string>

#include "platform/Engine.h"
#include "platform/RunLoop.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/TouchMask.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiModule.h"
#include "platform/ui/UiText.h"

namespace {
const Color kInk = Color::Hex(0x5a3a1e);

// An element anchored (and pivoted) at one normalized point of its parent.
RectTransform* Box(const std::string& name, SceneObject* parent, Vec2 anchor, Vec2 position, Vec2 size) {
  RectTransform* rt = RectTransform::Create(name, parent);
  rt->AnchorAt(anchor);
  rt->AnchoredPosition = position;
  rt->SizeDelta = size;
  return rt;
}

// Returns the new image so that a caller can go on to set its colour or PreserveAspect in the same
// statement.
UiImage* Picture(RectTransform* rt, const std::string& sprite, UiImageType type = UiImageType::Simple) {
  auto* img = rt->Object()->AddComponent<UiImage>();
  img->SpriteName = sprite;
  img->Type = type;
  return img;
}

UiText* Label(SceneObject* parent, const std::string& text, float size, Color color, Vec2 margins = {0, 0}) {
  RectTransform* rt = RectTransform::Create("Label", parent);
  rt->Stretch();
  // On a stretched rect SizeDelta is relative to the parent, so margins of {0, 6} become {0, -12}:
  // a label 12 units shorter than its parent.
  rt->SizeDelta = margins * -2.0f;
  auto* t = rt->Object()->AddComponent<UiText>();
  t->Text = text;
  t->FontSize = size;
  t->Color = color;
  return t;
}

Button* MakeButton(const std::string& name, SceneObject* parent, Vec2 anchor, Vec2 position, Vec2 size,
                   const std::string& sprite) {
  RectTransform* rt = Box(name, parent, anchor, position, size);
  Picture(rt, sprite, UiImageType::Sliced);
  return rt->Object()->AddComponent<Button>();
}

void Icon(SceneObject* button, const std::string& sprite, float size) {
  // BuildScene looks this child up with Find("Icon"), so the name must stay in step with those
  // calls.
  Picture(Box("Icon", button, {0.5f, 0.5f}, {0, 4}, {size, size}), sprite)->PreserveAspect = true;
}

// Behind every screen: takes the taps nothing above took.
class TapCounter : public Component, public PointerHandler {
 public:
  int Taps = 0;
  // Set by BuildScene once the label exists; a click writes through it without a check.
  UiText* Text = nullptr;
  unsigned HandledPointerEvents() const override { return kClick; }
  void OnPointerClick(const PointerEventData&) override {
    Taps++;
    Text->Text = "Background taps: " + std::to_string(Taps);
  }
};

// Eases two views of one value toward it: a sliced bar that grows by its anchors (its round ends keep their
// shape) and a radial fill.
class Progress : public Component {
 public:
  // Value is the target, kept between 0 and 1 by the button handlers; Shown is what is drawn. They
  // start equal, so nothing moves at first.
  float Value = 0.2f;
  float Shown = 0.2f;
  RectTransform* Bar = nullptr;
  UiImage* Dial = nullptr;
  UiText* Percent = nullptr;
  void Update() override {
    // Closes a share of the remaining gap each frame. With a 0.05 s frame the share is 0.4, so
    // going from 0.2 to 0.4 first reaches 0.28. The cap at 1 keeps a frame longer than 0.125 s
    // from overshooting.
    Shown += (Value - Shown) * std::min(1.0f, Time::DeltaTime() * 8.0f);
    Bar->AnchorMax.x = Shown;
    // Narrower than its two round ends, a sliced bar would fold over itself.
    Vec2 size = Bar->Size();
    // The fill is 740 * Shown - 12 wide and 52 high, so it is hidden while Shown is below about
    // 0.086. Only alpha is written, which leaves the tint alone.
    Bar->Object()->GetComponent<UiImage>()->Color.a = size.x >= size.y ? 1.0f : 0.0f;
    Dial->FillAmount = Shown;
    // Adding 0.5 before the cast rounds to the nearest percent: 0.286 shows as 29%.
    Percent->Text = std::to_string(int(Shown * 100.0f + 0.5f)) + "%";
  }
};

// Fades its canvas group and pops its panel in; fades out and deactivates on close.
class Popup : public Component {
 public:
  CanvasGroup* Group = nullptr;
  SceneObject* Panel = nullptr;
  // Turns false as soon as closing starts, while the object itself stays active until the fade has
  // ended.
  bool IsOpen = false;

  // Stopping the running routines matters when the popup is reopened during its fade-out: the old
  // fade would otherwise go on to deactivate the object.
  void Open() {
    IsOpen = true;
    Object()->SetActive(true);
    StopAllRoutines();
    StartRoutine(Fade(1));
  }
  void Close() {
    // The button, the corner cross and the blocker all lead here; a second press during the
    // fade-out must not restart it.
    if (!IsOpen) return;
    IsOpen = false;
    StopAllRoutines();
    StartRoutine(Fade(0));
  }

 private:
  Routine Fade(float to) {
    // Starting from the current alpha avoids a jump when the direction changes halfway: closed at
    // 0.6, it fades from 0.6 to 0, still over the full duration.
    float from = Group->Alpha;
    // Blocks the pointer only while open, so a closing popup no longer swallows taps.
    Group->BlocksRaycasts = to > 0;
    const float duration = 0.25f;
    // Unscaled time keeps the fade running at its own pace whatever the game's time scale is.
    for (float t = 0; t < duration; t += Time::UnscaledDeltaTime()) {
      float k = t / duration;
      Group->Alpha = from + (to - from) * k;
      // The panel's scale follows alpha, not time: 0.85 at alpha 0, 0.925 at 0.5 and full size at
      // 1.
      float s = 0.85f + 0.15f * Group->Alpha;
      Panel->SetLocalScale({s, s, 1});
      co_await NextFrame();
    }
    // The loop ends before k is applied at 1, so the exact end value is set here. On closing, the
    // jump back to full scale happens at alpha 0 and is not seen.
    Group->Alpha = to;
    Panel->SetLocalScale({1, 1, 1});
    // The exact comparison works because callers pass only the literals 0 and 1.
    if (to == 0) Object()->SetActive(false);
  }
};

// Builds the objects first, then hands the components the pointers they share. The click handlers
// and the dump provider keep raw pointers to them, so these objects must live as long as the
// handlers can run.
void BuildScene() {
  UiModule::Install();
  SceneObject::Create("Camera")->AddComponent<Camera>();

  // The main screen.
  SceneObject* root = Canvas::Create("UIRoot")->Object();
  RectTransform* bg = RectTransform::Create("Background", root);
  bg->Stretch();
  Picture(bg, "")->Color = Color::Hex(0x3d6fb0);
  auto* counter = bg->Object()->AddComponent<TapCounter>();

  RectTransform* bar = Box("TopBar", root, {0.5f, 1}, {0, 0}, {0, 170});
  // Replaces Box's single anchor point with the whole top edge, so a width of 0 now means the full
  // width of the parent.
  bar->SetAnchors({0, 1}, {1, 1});
  Picture(bar, "ui_panel_dark", UiImageType::Sliced);
  Picture(Box("Coin", bar->Object(), {0, 0.5f}, {40, 0}, {90, 90}), "coin")->PreserveAspect = true;
  UiText* coins = Label(Box("Coins", bar->Object(), {0, 0.5f}, {145, 0}, {200, 90})->Object(), "250", 60,
                        Color::Hex(0xffe27a));
  coins->HAlign = UiHAlign::Left;
  Label(bar->Object(), "Buttons & popups", 52, Color::White())->Object()->GetComponent<RectTransform>()->AnchoredPosition = {40, 0};
  Button* sound = MakeButton("Sound", bar->Object(), {1, 0.5f}, {-30, 0}, {130, 120}, "ui_button_blue");
  Icon(sound->Object(), "ui_icon_sound_on", 70);
  // The sprite name is the switch's only state; pressing it swaps the picture and changes no audio
  // setting.
  sound->OnClick.Add("OnClickSound", [icon = sound->Object()->Find("Icon")->GetComponent<UiImage>()] {
    icon->SpriteName = icon->SpriteName == "ui_icon_sound_on" ? "ui_icon_sound_off" : "ui_icon_sound_on";
  });

  // A card with two views of one progress value.
  RectTransform* card = Box("Card", root, {0.5f, 0.5f}, {0, 230}, {900, 760});
  Picture(card, "ui_panel", UiImageType::Sliced);
  Label(Box("Title", card->Object(), {0.5f, 1}, {0, -50}, {800, 90})->Object(), "Progress", 64, kInk);
  RectTransform* track = Box("Track", card->Object(), {0.5f, 1}, {0, -180}, {740, 64});
  Picture(track, "ui_bar_bg", UiImageType::Sliced);
  RectTransform* fill = RectTransform::Create("Fill", track->Object());
  fill->Stretch();
  // Insets the fill by 6 on each side, 728 by 52 in the 740 by 64 track when full. Progress moves
  // only the right anchor, so the insets hold at every value.
  fill->SetOffsetMin({6, 6});
  fill->SetOffsetMax({-6, -6});
  Picture(fill, "ui_bar_fill", UiImageType::Sliced);
  RectTransform* dialBox = Box("Dial", card->Object(), {0.5f, 1}, {-180, -300}, {220, 220});
  Picture(dialBox, "ui_circle")->Color = Color::Hex(0xe8d2b0);
  RectTransform* dialFill = RectTransform::Create("Fill", dialBox->Object());
  dialFill->Stretch();
  UiImage* dial = Picture(dialFill, "ui_circle", UiImageType::Filled);
  dial->Color = Color::Hex(0xf89a2c);
  dial->FillMethod = FillMethod::Radial360;
  dial->FillOrigin = 2;
  // Covers the middle of both discs, which leaves a ring (220 - 150) / 2 = 35 units thick as the
  // dial.
  RectTransform* hole = Box("Hole", dialBox->Object(), {0.5f, 0.5f}, {0, 0}, {150, 150});
  Picture(hole, "ui_circle")->Color = Color::Hex(0xfff6e6);
  UiText* percent = Label(hole->Object(), "20%", 48, kInk);
  UiText* hint = Label(Box("Hint", card->Object(), {0.5f, 1}, {150, -300}, {400, 220})->Object(),
                       "Fill the bar, then open the popup.", 40, kInk);
  hint->HAlign = UiHAlign::Left;

  // Update uses all three pointers unchecked, so they have to be set before its first run.
  auto* progress = card->Object()->AddComponent<Progress>();
  progress->Bar = fill;
  progress->Dial = dial;
  progress->Percent = percent;

  Button* add = MakeButton("FillButton", card->Object(), {0.5f, 0}, {-200, 60}, {340, 130}, "ui_button_green");
  Label(add->Object(), "Fill +20%", 50, Color::White(), {0, 6});
  // Moves only the target, and Progress eases the views after it. Four presses take 0.2 to 1;
  // further ones leave it there.
  add->OnClick.Add("OnClickFill", [progress] { progress->Value = std::min(1.0f, progress->Value + 0.2f); });
  Button* reset = MakeButton("Reset", card->Object(), {0.5f, 0}, {200, 60}, {340, 130}, "ui_button_orange");
  Label(reset->Object(), "Reset", 50, Color::White(), {0, 6});
  reset->OnClick.Add("OnClickReset", [progress] { progress->Value = 0; });

  // Not interactable: drawn with the disabled tint and takes no press.
  Button* locked = MakeButton("Locked", root, {0.5f, 0}, {0, 520}, {520, 150}, "ui_button_grey");
  Icon(locked->Object(), "ui_icon_lock", 80);
  locked->Object()->Find("Icon")->GetComponent<RectTransform>()->AnchoredPosition = {-150, 4};
  Label(locked->Object(), "Locked", 54, Color::White(), {0, 6})->Object()->GetComponent<RectTransform>()->AnchoredPosition = {40, 0};
  locked->SetInteractable(false);

  Button* open = MakeButton("OpenPopup", root, {0.5f, 0}, {0, 300}, {640, 170}, "ui_button_green");
  Label(open->Object(), "Open popup", 64, Color::White(), {0, 6});
  // Completes the counter created with the background, whose click handler needs this label.
  counter->Text = Label(Box("Taps", root, {0.5f, 0}, {0, 120}, {900, 80})->Object(), "Background taps: 0", 44,
                        Color(1, 1, 1, 0.85f));

  // The popup: a higher canvas, dimmed and blocked behind its panel.
  SceneObject* popupRoot = Canvas::Create("Popup", nullptr, 10)->Object();
  auto* group = popupRoot->AddComponent<CanvasGroup>();
  // Matches the closed state, so the first Open fades up from nothing.
  group->Alpha = 0;
  auto* mask = RectTransform::Create("Blocker", popupRoot)->Object()->AddComponent<TouchMask>();
  mask->Color = Color(0.02f, 0.04f, 0.1f, 0.65f);
  RectTransform* panel = Box("Panel", popupRoot, {0.5f, 0.5f}, {0, -250}, {840, 820});
  Picture(panel, "ui_panel", UiImageType::Sliced);
  Label(Box("Title", panel->Object(), {0.5f, 1}, {0, -60}, {700, 110})->Object(), "Well done!", 84, kInk);
  // The middle star is larger and sits 30 units higher than its neighbours; the last one is drawn
  // empty.
  for (int i = 0; i < 3; i++) {
    float size = i == 1 ? 210.0f : 170.0f;
    RectTransform* star = Box("Star" + std::to_string(i), panel->Object(), {0.5f, 1},
                              {(i - 1) * 220.0f, i == 1 ? -190.0f : -220.0f}, {size, size});
    Picture(star, i < 2 ? "star" : "star_empty")->PreserveAspect = true;
  }
  Label(Box("Text", panel->Object(), {0.5f, 0.5f}, {0, -60}, {700, 140})->Object(),
        "It faded in over the screen. Tap outside the panel to close it.", 42, kInk);
  Button* close = MakeButton("Close", panel->Object(), {0.5f, 0}, {0, 70}, {480, 150}, "ui_button_green");
  Label(close->Object(), "Continue", 60, Color::White(), {0, 6});
  Button* x = MakeButton("CloseX", panel->Object(), {1, 1}, {20, 20}, {120, 120}, "ui_button_orange");
  Icon(x->Object(), "ui_icon_close", 64);

  // Sits on the canvas root, so activating or deactivating its object takes the blocker and panel
  // along.
  auto* popup = popupRoot->AddComponent<Popup>();
  popup->Group = group;
  popup->Panel = panel->Object();
  open->OnClick.Add("OnClickOpen", [popup] { popup->Open(); });
  close->OnClick.Add("OnClickClose", [popup] { popup->Close(); });
  x->OnClick.Add("OnClickClose", [popup] { popup->Close(); });
  mask->OnClick.Add("OnClickOutside", [popup] { popup->Close(); });
  popupRoot->SetActive(false);

  Engine::Get().AddDumpProvider([popup, progress, counter](nlohmann::json& j) {
    // During the fade-out popupOpen is already false and popupActive still true. The progress
    // entry is the target, so it changes at the press, ahead of the bar.
    j["example"] = {{"popupOpen", popup->IsOpen},
                    {"popupActive", popup->Object()->ActiveSelf()},
                    {"progress", progress->Value},
                    {"backgroundTaps", counter->Taps}};
  });
}
}  // namespace

int main(int argc, char** argv) {
  return RunLoop::Main(argc, argv, RunLoop::Example("example_buttons_and_popups", BuildScene));
}
