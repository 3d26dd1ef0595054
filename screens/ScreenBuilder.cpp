/*
 * Puts together the scene objects, components and animator controllers of the game's screens in
 * code. The controller functions make the clips, and the builders hang them on objects through
 * AnimatorOn. A clip finds the child it moves by name, so a path such as "Panel/Emoji" has to
 * match the names given to Box. The two permanent screens are made straight under the parent and
 * take their click handlers as lambdas. The three templates grow under a holder of their own, bind
 * their buttons by operation name and end in Prefab::Keep. Along the way the builders fill the
 * fields through which the screen components reach their parts.
 */
#include "screens/ScreenBuilder.h"

#include <memory>
#include <string>
#include <vector>

#include "device/ButtonSound.h"
#include "device/SoundButton.h"
#include "device/VibratorButton.h"
#include "framework/AnimationEvent.h"
#include "platform/Prefab.h"
#include "platform/SceneObject.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/Clip.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TouchMask.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "screens/ClickBinding.h"
#include "screens/GameScreen.h"
#include "screens/MainScreen.h"
#include "screens/PausedScreen.h"
#include "screens/PopupParts.h"
#include "screens/SettingScreen.h"
#include "screens/SuccScreen.h"
#include "screens/UIRectLayout.h"

namespace {
using namespace PopupParts;

// The retry button: idle; "Notify" pulses it until play starts again ("StartGame"); "Retry" spins its
// arrow once.
std::shared_ptr<const AnimatorController> RetryController() {
  // Idle is a fixed rest pose. Leaving Notify in mid-pulse, say at scale 1.16, therefore brings
  // the scale back to 1 and the arrow back to 0.
  auto idle = std::make_shared<Clip>("RetryIdle", 0.1f);
  idle->Key("", "scale", 0, 1).Key("Icon", "rotation", 0, 0);
  auto notify = std::make_shared<Clip>("RetryNotify", 0.9f, true);
  // The first and last keys agree, so the loop starts over without a jump. The scale peaks at 0.45
  // s, just as the arrow passes 0 on its way from 18 at 0.3 s to -18 at 0.6 s.
  notify->Key("", "scale", 0, 1, KeyInterp::EaseInOut)
      .Key("", "scale", 0.45f, 1.16f, KeyInterp::EaseInOut)
      .Key("", "scale", 0.9f, 1);
  notify->Key("Icon", "rotation", 0, 0, KeyInterp::EaseInOut)
      .Key("Icon", "rotation", 0.3f, 18, KeyInterp::EaseInOut)
      .Key("Icon", "rotation", 0.6f, -18, KeyInterp::EaseInOut)
      .Key("Icon", "rotation", 0.9f, 0);
  auto retry = std::make_shared<Clip>("RetrySpin", 0.45f);
  retry->Key("", "scale", 0, 0.88f, KeyInterp::EaseInOut).Key("", "scale", 0.45f, 1);
  // A full turn ends looking the same as rotation 0, so the change to Idle afterwards does not
  // show.
  retry->Key("Icon", "rotation", 0, 0, KeyInterp::EaseInOut).Key("Icon", "rotation", 0.45f, -360);
  auto c = std::make_shared<AnimatorController>();
  c->Name = "GameScreenRetry";
  c->State("Idle", Keep(idle)).State("Notify", Keep(notify)).State("Retry", Keep(retry));
  // Notify loops and has no end of its own, so it needs a trigger to leave it, while Retry runs
  // once for 0.45 s and falls back to Idle. No transition here leads into Notify or Retry: code
  // has to start them by state name.
  c->OnTrigger("Notify", "StartGame", "Idle");
  c->AfterExit("Retry", "Idle");
  return Keep(c);
}

// The gear: "Open" turns it half a turn. It runs on real time, as the settings screen stops game time.
std::shared_ptr<const AnimatorController> GearController() {
  auto idle = std::make_shared<Clip>("GearIdle", 0.1f);
  idle->Key("Icon", "rotation", 0, 0);
  auto open = std::make_shared<Clip>("GearOpen", 0.35f);
  // The turn ends at -180 and Idle then sets 0 again, so the next opening starts from the same
  // angle.
  open->Key("Icon", "rotation", 0, 0, KeyInterp::EaseInOut).Key("Icon", "rotation", 0.35f, -180);
  auto c = std::make_shared<AnimatorController>();
  c->Name = "GameScreenGear";
  c->State("Idle", Keep(idle)).State("Open", Keep(open));
  c->AfterExit("Open", "Idle");
  return Keep(c);
}

// A switch: the knob slides over and the green fill comes up for "On"; the reverse for "Off".
constexpr float kKnobTravel = 52;
std::shared_ptr<const AnimatorController> SwitchController() {
  auto on = std::make_shared<Clip>("SwitchOn", 0.16f);
  // Each clip starts in the pose the other one ends in: On runs from -52 to 52 and Off from 52 to
  // -52, with the fill's alpha going along. A flip after a finished clip therefore moves on
  // without a jump.
  on->Key("Knob", "anchoredPosition.x", 0, -kKnobTravel, KeyInterp::EaseInOut)
      .Key("Knob", "anchoredPosition.x", 0.16f, kKnobTravel);
  on->Key("On", "alpha", 0, 0).Key("On", "alpha", 0.16f, 1);
  auto off = std::make_shared<Clip>("SwitchOff", 0.16f);
  off->Key("Knob", "anchoredPosition.x", 0, kKnobTravel, KeyInterp::EaseInOut)
      .Key("Knob", "anchoredPosition.x", 0.16f, -kKnobTravel);
  off->Key("On", "alpha", 0, 1).Key("On", "alpha", 0.16f, 0);
  auto c = std::make_shared<AnimatorController>();
  c->Name = "SettingSwitch";
  // There are no transitions, so the switch rests in the end pose of its last clip until
  // SettingScreen plays the other state. SettingScreen uses these state names as plain strings;
  // rename them in both places.
  c->State("Off", Keep(off)).State("On", Keep(on));
  return Keep(c);
}

// The success screen: "Open" pops it in; "Succ2", after the stars, sets the picture bobbing.
std::shared_ptr<const AnimatorController> SuccController(const std::string& name) {
  // The clip names are built from the controller's name, so the two designs of the screen get
  // clips with different names.
  auto succ2 = std::make_shared<Clip>(name + "Succ2", 1.6f, true);
  // The tilt swings to 6 at 0.4 s and to -6 at 1.2 s, so it passes 0 at 0.8 s, the moment the
  // scale peaks at 1.08. Both curves end on their starting values, which keeps the loop smooth.
  succ2->Key("Panel/Emoji", "rotation", 0, 0, KeyInterp::EaseInOut)
      .Key("Panel/Emoji", "rotation", 0.4f, 6, KeyInterp::EaseInOut)
      .Key("Panel/Emoji", "rotation", 1.2f, -6, KeyInterp::EaseInOut)
      .Key("Panel/Emoji", "rotation", 1.6f, 0);
  succ2->Key("Panel/Emoji", "scale", 0, 1, KeyInterp::EaseInOut)
      .Key("Panel/Emoji", "scale", 0.8f, 1.08f, KeyInterp::EaseInOut)
      .Key("Panel/Emoji", "scale", 1.6f, 1);
  auto c = std::make_shared<AnimatorController>();
  c->Name = name;
  // Nothing leads from Open to Succ2 by itself: the screen has to start Succ2 once its stars are
  // done.
  c->State("Open", PopupOpenClip(name + "Open")).State("Succ2", Keep(succ2));
  return Keep(c);
}

// A star springs in when its object is shown.
std::shared_ptr<const AnimatorController> StarController() {
  auto appear = std::make_shared<Clip>("StarAppear", 0.32f);
  // The star grows past its size to 1.3 at 0.2 s and settles at 1 by 0.32 s, while it turns
  // upright from -40 over the whole clip.
  appear->Key("", "scale", 0, 0, KeyInterp::EaseInOut)
      .Key("", "scale", 0.2f, 1.3f, KeyInterp::EaseInOut)
      .Key("", "scale", 0.32f, 1);
  appear->Key("", "rotation", 0, -40, KeyInterp::EaseInOut).Key("", "rotation", 0.32f, 0);
  auto c = std::make_shared<AnimatorController>();
  c->Name = "SuccStar";
  c->State("Appear", Keep(appear));
  return Keep(c);
}

// The home screen's settings panel slides out from under its gear; the clips end with "OnAnimFinished".
std::shared_ptr<const AnimatorController> HomePanelController() {
  auto open = std::make_shared<Clip>("HomePanelOpen", 0.25f);
  open->Key("Panel", "anchoredPosition.y", 0, 0, KeyInterp::EaseInOut).Key("Panel", "anchoredPosition.y", 0.25f, -300);
  // The panel is fully visible at 0.15 s, while it still has 0.1 s to slide.
  open->Key("Panel", "alpha", 0, 0).Key("Panel", "alpha", 0.15f, 1);
  // The event sits on the clip's last moment, 0.25 s. If the length of the clip changes, move the
  // event with it, or it no longer marks the end.
  open->Event(0.25f, "OnAnimFinished");
  auto close = std::make_shared<Clip>("HomePanelClose", 0.25f);
  close->Key("Panel", "anchoredPosition.y", 0, -300, KeyInterp::EaseInOut).Key("Panel", "anchoredPosition.y", 0.25f, 0);
  // The closing clip is the opening one run backwards: the fade takes the last 0.15 s, so the
  // panel is on its way up before it starts to vanish.
  close->Key("Panel", "alpha", 0.1f, 1).Key("Panel", "alpha", 0.25f, 0);
  close->Event(0.25f, "OnAnimFinished");
  auto c = std::make_shared<AnimatorController>();
  c->Name = "HomeSettingPanel";
  c->State("Close", Keep(close)).State("Open", Keep(open));
  return Keep(c);
}

// One settings row: a round badge with the setting's picture, its name, and a switch.
struct SwitchRow {
  // Plain pointers into the row just built. They do not own anything; the template copies them
  // into the fields of SettingScreen.
  UiImage* picture;
  Animator* anim;
  Button* button;
};
SwitchRow MakeSwitchRow(SceneObject* panel, const std::string& name, const std::string& title, float y) {
  // Across the 700 wide row the badge covers -340 to -210, the title -190 to 110 and the switch
  // 120 to 340. A longer title or a wider switch has only 10 units to spare between them.
  RectTransform* row = Box(name, panel, {0.5f, 0.5f}, {0, y}, {700, 150});
  Picture(Box("Badge", row->Object(), {0.5f, 0.5f}, {-275, 0}, {130, 130}), "ui_circle")->Color =
      Color::Hex(0xf3dcb6);
  // SettingScreen sets this picture's sprite from the stored setting each time it is enabled.
  UiImage* picture = Icon(row->Object()->Find("Badge"), "", 84, {0, 0});
  picture->Color = kInk;
  RectTransform* text = Box("Title", row->Object(), {0.5f, 0.5f}, {-40, 0}, {300, 90});
  Label(text, title, 56, kInk)->HAlign = UiHAlign::Left;
  Button* sw = MakeButton("Switch", row->Object(), {0.5f, 0.5f}, {230, 0}, {220, 110}, "ui_button_grey");
  // The green fill is made before the knob, so the knob is drawn over it. Both names are paths in
  // the switch clips.
  RectTransform* fill = FullScreen("On", sw->Object());
  Picture(fill, "ui_button_green", UiImageType::Sliced);
  // The knob starts at -52, the end pose of the Off clip. It is 86 wide, so at either end of its
  // travel it stays 15 units inside the 220 wide switch.
  Picture(Box("Knob", sw->Object(), {0.5f, 0.5f}, {-kKnobTravel, 4}, {86, 86}), "ui_circle");
  // The switch is used while the settings screen has set the time scale to 0, so its clips have to
  // run on real time.
  Animator* anim = AnimatorOn(sw->Object(), SwitchController(), true);
  // A switch holds the position it was put in, also when the screen shows it before the animator has
  // come alive.
  anim->KeepStateOnDisable = true;
  return {picture, anim, sw};
}
}  // namespace

GameScreen* ScreenBuilder::BuildGameScreen(SceneObject* parent) {
  SceneObject* game = FullScreen("GameScreen", parent)->Object();
  auto* screen = game->AddComponent<GameScreen>();

  // The top bar: the level in the middle, settings on the left, retry on the right, all above y = 200
  // where the levels keep their pieces clear.
  RectTransform* badge = Box("Level", game, {0.5f, 1}, {0, -34}, {300, 140});
  Picture(badge, "ui_panel_dark", UiImageType::Sliced);
  Label(Box("Caption", badge->Object(), {0.5f, 1}, {0, -12}, {260, 44}), "LEVEL", 36, Color(1, 1, 1, 0.7f));
  screen->LevelText = Label(Box("LevelText", badge->Object(), {0.5f, 0}, {0, 10}, {260, 84}), "1", 76, kGold);

  Button* setting = MakeButton("Setting", game, {0, 1}, {34, -38}, {132, 132}, "ui_button_blue");
  Icon(setting->Object(), "ui_icon_settings", 80);
  // The lambda holds a bare pointer to the screen. The button sits below the object that carries
  // the screen, so the two go together when that object is destroyed.
  setting->OnClick.Add("OnClickSetting", [screen] { screen->OnClickSetting(); });
  screen->SettingAnim = AnimatorOn(setting->Object(), GearController(), true);

  // The right-hand buttons share one full-screen rectangle that keeps them clear of a notch.
  RectTransform* topRight = FullScreen("TopRight", game);
  topRight->Object()->AddComponent<UIRectLayout>();
  Button* retry = MakeButton("Retry", topRight->Object(), {1, 1}, {-34, -38}, {132, 132}, "ui_button_orange");
  Icon(retry->Object(), "ui_icon_retry", 80);
  retry->OnClick.Add("OnClickReset", [screen] { screen->OnClickReset(); });
  screen->ResetAnim = AnimatorOn(retry->Object(), RetryController());

  Button* finish = MakeButton("Finish", game, {0.5f, 0}, {0, 260}, {420, 140}, "ui_button_green");
  Caption(finish->Object(), "Finish", 56, Color::White());
  finish->OnClick.Add("OnClickFinish", [screen] { screen->OnClickFinish(); });
  // Finish starts hidden. The screen keeps the object itself, not the button, so that it can
  // switch the whole thing on and off.
  finish->Object()->SetActive(false);
  screen->Finish = finish->Object();
  // This comes after LevelText has been assigned, so the label is there when the first level is
  // set.
  screen->SetLevel(1);
  return screen;
}

MainScreen* ScreenBuilder::BuildMainScreen(SceneObject* parent) {
  RectTransform* root = FullScreen("MainScreen", parent);
  Picture(root, "")->Color = Color(0.05f, 0.1f, 0.2f, 0.35f);
  SceneObject* home = root->Object();
  auto* screen = home->AddComponent<MainScreen>();

  Label(Box("Title", home, {0.5f, 0.5f}, {0, 360}, {900, 200}), "Douse!", 150, Color::White());
  Label(Box("TapToPlay", home, {0.5f, 0.5f}, {0, -380}, {900, 90}), "Tap to play", 64, kGold);

  // The slide-out panel sits under the gear; the gear is drawn over it.
  RectTransform* holder = Box("Settings", home, {0, 1}, {34, -38}, {132, 132});
  RectTransform* panel = Box("Panel", holder->Object(), {0.5f, 1}, {0, 0}, {132, 300});
  Picture(panel, "ui_panel_dark", UiImageType::Sliced);
  // The group gives the panel one alpha for itself and both buttons, which is what the open and
  // close clips fade.
  panel->Object()->AddComponent<CanvasGroup>();
  Button* sound = MakeButton("Sound", panel->Object(), {0.5f, 0}, {0, 150}, {110, 110}, "ui_button_blue");
  auto* soundButton = sound->Object()->AddComponent<SoundButton>();
  // The icon is built with the "on" sprite. The component gets the picture and both sprite names,
  // so it can show either state.
  soundButton->img = Icon(sound->Object(), "ui_icon_sound_on", 64);
  soundButton->onSprite = "ui_icon_sound_on";
  soundButton->offSprite = "ui_icon_sound_off";
  // The buttons are 110 high and their positions 126 apart, which leaves a gap of 16 between them.
  Button* vibrate = MakeButton("Vibrate", panel->Object(), {0.5f, 0}, {0, 24}, {110, 110}, "ui_button_blue");
  auto* vibrateButton = vibrate->Object()->AddComponent<VibratorButton>();
  vibrateButton->img = Icon(vibrate->Object(), "ui_icon_vibrate", 64);
  vibrateButton->onSprite = "ui_icon_vibrate";
  vibrateButton->offSprite = "ui_icon_vibrate_off";
  Button* gear = MakeButton("Gear", holder->Object(), {0.5f, 0.5f}, {0, 0}, {132, 132}, "ui_button_blue");
  Icon(gear->Object(), "ui_icon_settings", 80);
  gear->OnClick.Add("ClickSetting", [screen] { screen->ClickSetting(); });

  // The event component and the animator sit on the holder, not on the panel, because the clips
  // address the panel as the child "Panel".
  screen->SettingAnimEvent = holder->Object()->AddComponent<AnimationEvent>();
  screen->SettingAnimator = AnimatorOn(holder->Object(), HomePanelController());
  // Keep this call last: the panel, the event component and the animator are in place by now.
  screen->CloseSetting();
  return screen;
}

// One function builds both designs, so that they fill the same SuccScreen component and share its
// operations. Nothing here looks for an earlier template: a second call builds another one.
SceneObject* ScreenBuilder::SuccScreenTemplate(bool current) {
  // The holder owns the tree while it is being built, and Prefab::Keep takes that ownership over
  // at the end.
  std::unique_ptr<SceneObject> holder;
  SceneObject* root = Root(current ? "SuccScreen" : "SuccScreenOld", holder);
  auto* screen = root->AddComponent<SuccScreen>();
  // The backdrop is made before the panel and so lies behind it.
  screen->TouchMask = Backdrop(root);

  Vec2 panelSize = current ? Vec2{880, 1060} : Vec2{940, 900};
  RectTransform* panel = Box("Panel", root, {0.5f, 0.5f}, {0, -40}, panelSize);
  Picture(panel, current ? "ui_panel" : "ui_panel_dark", UiImageType::Sliced);
  Color text = current ? kInk : Color::White();

  // Stars over the panel's top edge, left to right, the middle one raised; the screen centres the ones
  // it shows.
  RectTransform* stars = Box("Stars", panel->Object(), {0.5f, 1}, {0, 120}, {700, 260});
  // Stars are hidden on two levels: the row as a whole and each star in it. A star springs in when
  // it becomes active, so the screen can show the row first and then let the stars appear one by
  // one.
  stars->Object()->SetActive(false);
  screen->StarRoot = stars->Object();
  struct StarPlace {
    float x, y, size;
  };
  // The outer stars cover -320 to -140 and 140 to 320, the middle one -115 to 115, so 25 units
  // stay free on either side of it. The names count up from "Star0", as the list's size is read
  // before the star is added.
  for (StarPlace p : {StarPlace{-230, -10, 180}, StarPlace{0, 40, 230}, StarPlace{230, -10, 180}}) {
    RectTransform* star = Box("Star" + std::to_string(screen->Stars.size()), stars->Object(), {0.5f, 0.5f},
                              {p.x, p.y}, {p.size, p.size});
    Picture(star, "star");
    star->Object()->SetActive(false);
    screen->Stars.push_back(AnimatorOn(star->Object(), StarController()));
  }

  screen->SuccText = Label(Box("SuccText", panel->Object(), {0.5f, 1}, {0, -150}, {780, 120}), "Level 1",
                           current ? 96 : 80, text);
  if (!current)
    Label(Box("Complete", panel->Object(), {0.5f, 1}, {0, -260}, {780, 110}), "COMPLETE!", 100, kGold);

  // A house picture fills its rectangle edge to edge: the rectangle is the house's own size, clear of the
  // title over it and the text under it.
  RectTransform* emoji = Box("Emoji", panel->Object(), {0.5f, 0.5f}, {0, current ? 130.0f : -50.0f}, current ? Vec2{270, 270} : Vec2{235, 235});
  screen->Emoji = Picture(emoji, "house_ac_0");
  // Fills in "house_ac_0" to "house_ac_5"; a sprite has to exist for each of these names.
  for (int i = 0; i < 6; i++) screen->EmojiSprites.push_back("house_ac_" + std::to_string(i));

  // Only the current design has praise texts and a rank. The older one leaves SuccTexts, RankText
  // and RankColors unassigned, so code that uses them must allow for that.
  if (current) {
    screen->SuccTexts = {"Awesome!", "Great job!", "Brilliant!", "Well done!", "Fantastic!", "Superb!"};
    Label(Box("RankCaption", panel->Object(), {0.5f, 0.5f}, {0, -50}, {700, 56}), "Faster than", 44, text);
    screen->RankText = Label(Box("RankText", panel->Object(), {0.5f, 0.5f}, {0, -130}, {500, 110}), "", 110, text);
    Label(Box("RankCaption2", panel->Object(), {0.5f, 0.5f}, {0, -210}, {700, 56}), "of players", 44, text);
    screen->RankColors = {Color::Hex(0x3fa34d), Color::Hex(0x2f7fd1), Color::Hex(0xe58a1f), Color::Hex(0xd2452f)};
  }

  // In the current design this button moves 90 to the right to make room for the replay button: it
  // covers -160 to 340, the other -330 to -170. In the older one it stands alone in the middle.
  Button* next = MakeButton("BtnContinue1", panel->Object(), {0.5f, 0}, {current ? 90.0f : 0.0f, 80}, {500, 160},
                            "ui_button_green");
  Caption(next->Object(), "Next level", 64, Color::White());
  // Templates bind by operation name: a lambda made here would hold the template's own component,
  // not that of a screen made from it.
  Bind(next, "ClickNextLevel");
  screen->BtnContinue1 = next->Object();

  Button* again;
  if (current) {
    again = MakeButton("BtnTryAgain", panel->Object(), {0.5f, 0}, {-250, 80}, {160, 160}, "ui_button_orange");
    Icon(again->Object(), "ui_icon_retry", 92);
  } else {
    // The older design offers the replay as a quieter button under the panel.
    again = MakeButton("BtnTryAgain", root, {0.5f, 0.5f}, {0, -600}, {420, 130}, "ui_button_blue");
    Icon(again->Object(), "ui_icon_retry", 70, {-130, 4});
    RectTransform* label = FullScreen("Label", again->Object());
    // The button is 420 wide, so pulling the label's left edge in by 90 moves the label's middle
    // from 0 to 45, away from the icon on the left.
    label->SetOffsetMin({90, 10});
    Label(label, "Replay", 56, Color::White());
  }
  Bind(again, "OnClickTryAgain");
  screen->BtnTryAgain = again->Object();

  screen->Anim = AnimatorOn(root, SuccController(current ? "SuccScreenAnim" : "SuccScreenOldAnim"));
  return Prefab::Keep(std::move(holder));
}

SceneObject* ScreenBuilder::SettingScreenTemplate() {
  std::unique_ptr<SceneObject> holder;
  SceneObject* root = Root("SettingScreen", holder);
  auto* screen = root->AddComponent<SettingScreen>();
  Backdrop(root);
  RectTransform* panel = Box("Panel", root, {0.5f, 0.5f}, {0, 0}, {820, 600});
  Picture(panel, "ui_panel", UiImageType::Sliced);
  Label(Box("Title", panel->Object(), {0.5f, 1}, {0, -60}, {700, 110}), "Settings", 84, kInk);

  // The rows are 150 high and 190 apart, at 40 and -150, which leaves a gap of 40 between them. A
  // third row would need a taller panel.
  SwitchRow sound = MakeSwitchRow(panel->Object(), "Sound", "Sound", 40);
  // The names given to Bind have to match the operations SettingScreen registers.
  Bind(sound.button, "OnClickSoundButton");
  screen->SoundImage = sound.picture;
  screen->SoundAnim = sound.anim;
  screen->SoundOnSprite = "ui_icon_sound_on";
  screen->SoundOffSprite = "ui_icon_sound_off";

  SwitchRow vibrate = MakeSwitchRow(panel->Object(), "Vibration", "Vibration", -150);
  Bind(vibrate.button, "OnClickVibratorButton");
  screen->VibratorImage = vibrate.picture;
  screen->VibratorAnim = vibrate.anim;
  screen->VibratorOnSprite = "ui_icon_vibrate";
  screen->VibratorOffSprite = "ui_icon_vibrate_off";

  Button* close = MakeButton("Close", panel->Object(), {1, 1}, {24, 24}, {124, 124}, "ui_button_orange");
  Icon(close->Object(), "ui_icon_close", 66);
  Bind(close, "OnClickClose");
  // The settings screen stops game time, so its own clips run on real time.
  AnimatorOn(root, PopupController("SettingScreenAnim"), true);
  return Prefab::Keep(std::move(holder));
}

SceneObject* ScreenBuilder::PausedScreenTemplate() {
  std::unique_ptr<SceneObject> holder;
  SceneObject* root = Root("PausedScreen", holder);
  // The whole screen takes the tap that closes it, and all of it is dimmed: a picture without a sprite
  // keeps no aspect of its own.
  UiImage* dim = Picture(root->GetComponent<RectTransform>(), "", UiImageType::Simple);
  dim->Color = kDim;
  dim->PreserveAspect = false;
  // No button is bound here; closing on a tap is left to this component.
  root->AddComponent<PausedScreen>();
  RectTransform* panel = Box("Panel", root, {0.5f, 0.5f}, {0, 0}, {720, 420});
  Picture(panel, "ui_panel", UiImageType::Sliced);
  Icon(panel->Object(), "ui_icon_pause", 120, {0, 70})->Color = kInk;
  Label(Box("Text", panel->Object(), {0.5f, 0.5f}, {0, -90}, {640, 80}), "Tap to go on", 56, kInk);
  // The popup clips run on real time, so they also play while the time scale is 0.
  AnimatorOn(root, PopupController("PausedScreenAnim"), true);
  return Prefab::Keep(std::move(holder));
}
