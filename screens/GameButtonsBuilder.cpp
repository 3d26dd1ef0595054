// The coin counter and the game screen's buttons of coins and powers.
#include <memory>

#include "economy/CoinUI.h"
#include "gameplay/PutOutFireButton.h"
#include "gameplay/PutOutFireGuide.h"
#include "platform/Prefab.h"
#include "platform/SceneObject.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/Clip.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "screens/PopupParts.h"
#include "screens/EconomyScreens.h"
#include "screens/GameScreen.h"
#include "screens/HintButton.h"
#include "screens/SkipButton.h"
#include "screens/UIManager.h"

using namespace PopupParts;

namespace {
// A bounce of the whole object: up, a little past, settled.
std::shared_ptr<const Clip> Bounce(const std::string& name, float peak) {
  // Peaks at 0.12 s and is back at normal size at 0.3 s, so the rise is quicker than the fall. The
  // caller picks the peak: 1.3 for the coin icon and 1.15 for the number beside it.
  auto c = std::make_shared<Clip>(name, 0.3f);
  c->Key("", "scale", 0, 1, KeyInterp::EaseInOut).Key("", "scale", 0.12f, peak, KeyInterp::EaseInOut).Key("", "scale", 0.3f, 1);
  return Keep(c);
}

// The power button: "Idle" rests; "Anim1" (armed) pulses; "Anim2" (last charge spent) sinks and greys;
// "Anim3" (left, charges remain) pops back; "Anim4" (left, none) nods towards its video badge.
std::shared_ptr<const AnimatorController> PowerController() {
  // The resting state keys every property the other states change, so entering it undoes whatever
  // scale, tilt or tint they left behind.
  auto idle = std::make_shared<Clip>("PowerIdle", 0.1f);
  idle->Key("", "scale", 0, 1).Key("", "rotation", 0, 0).Key("", "color.g", 0, 1).Key("", "color.b", 0, 1);
  // This clip loops, so its first and last scale are both 1.08; different values would make a jump
  // at each turn.
  auto armed = std::make_shared<Clip>("PowerArmed", 0.7f, true);
  armed->Key("", "scale", 0, 1.08f, KeyInterp::EaseInOut)
      .Key("", "scale", 0.35f, 1.22f, KeyInterp::EaseInOut)
      .Key("", "scale", 0.7f, 1.08f);
  armed->Key("", "color.g", 0, 0.85f).Key("", "color.b", 0, 0.6f);
  // Ends at scale 0.92 with green and blue at 0.7. "Anim4" starts from exactly these values, so
  // change the two clips together or the button will jump between them.
  auto spent = std::make_shared<Clip>("PowerSpent", 0.4f);
  spent->Key("", "scale", 0, 1.2f, KeyInterp::EaseInOut).Key("", "scale", 0.4f, 0.92f);
  spent->Key("", "rotation", 0, 0).Key("", "rotation", 0.1f, 10).Key("", "rotation", 0.2f, -10).Key("", "rotation", 0.3f, 0);
  spent->Key("", "color.g", 0, 1).Key("", "color.g", 0.4f, 0.7f).Key("", "color.b", 0, 1).Key("", "color.b", 0.4f, 0.7f);
  auto back = std::make_shared<Clip>("PowerBack", 0.3f);
  back->Key("", "scale", 0, 0.85f, KeyInterp::EaseInOut).Key("", "scale", 0.18f, 1.1f, KeyInterp::EaseInOut).Key("", "scale", 0.3f, 1);
  // Single keys hold tint and rotation at rest for the whole clip, which clears the armed state's
  // warm tint at once while the scale pops.
  back->Key("", "color.g", 0, 1).Key("", "color.b", 0, 1).Key("", "rotation", 0, 0);
  auto none = std::make_shared<Clip>("PowerNone", 0.5f);
  none->Key("", "scale", 0, 0.92f, KeyInterp::EaseInOut).Key("", "scale", 0.25f, 1.1f, KeyInterp::EaseInOut).Key("", "scale", 0.5f, 1);
  none->Key("", "color.g", 0, 0.7f).Key("", "color.g", 0.5f, 1).Key("", "color.b", 0, 0.7f).Key("", "color.b", 0.5f, 1);
  none->Key("", "rotation", 0, 0);
  auto c = std::make_shared<AnimatorController>();
  c->Name = "PutOutFireButtonAnim";
  c->State("Idle", Keep(idle)).State("Anim1", Keep(armed)).State("Anim2", Keep(spent)).State("Anim3", Keep(back))
      .State("Anim4", Keep(none));
  return Keep(c);
}

// The extinguisher: "PutOut" swings it in over the house and shakes it while the spray puffs.
std::shared_ptr<const AnimatorController> ExtinguisherController() {
  // The time line is 2.2 s: swing and pop in until 0.4, hold full size until 2.0, then shrink to
  // 0.8. The shake and the spray are fitted inside the hold.
  auto put = std::make_shared<Clip>("ExtinguisherPutOut", 2.2f);
  put->Key("", "scale", 0, 0, KeyInterp::EaseInOut).Key("", "scale", 0.25f, 1.15f, KeyInterp::EaseInOut)
      .Key("", "scale", 0.4f, 1).Key("", "scale", 2.0f, 1, KeyInterp::EaseInOut).Key("", "scale", 2.2f, 0.8f);
  put->Key("", "rotation", 0, -40, KeyInterp::EaseInOut).Key("", "rotation", 0.4f, 18);
  // Eight keys swing the angle between 22 and 14 degrees, around the 18 it settled at. The last
  // falls at 0.7 + 0.18 * 7 = 1.96 s, before the closing key at 2.2 s.
  for (int i = 0; i < 8; i++) {
    float t = 0.7f + 0.18f * float(i);
    put->Key("", "rotation", t, i % 2 ? 14.0f : 22.0f, KeyInterp::EaseInOut);
  }
  put->Key("", "rotation", 2.2f, 18);
  // The spray stays invisible until 0.6 s, when the swing-in is over, and fades out along with the
  // final shrink. The path must match the name of the "Spray" box made in BuildGameButtons.
  put->Key("Spray", "alpha", 0, 0).Key("Spray", "alpha", 0.6f, 0).Key("Spray", "alpha", 0.75f, 0.9f)
      .Key("Spray", "alpha", 2.0f, 0.9f).Key("Spray", "alpha", 2.2f, 0);
  put->Key("Spray", "scale", 0.6f, 0.6f, KeyInterp::EaseInOut).Key("Spray", "scale", 0.9f, 1.1f, KeyInterp::EaseInOut);
  // Carries on from the 1.1 reached at 0.9 s: down to 0.9 at 1.0 s, up to 1.1 at 1.18 s, and so
  // on. The sixth key, at 1.9 s, comes just before the fade-out starts at 2.0 s.
  for (int i = 0; i < 6; i++) {
    float t = 1.0f + 0.18f * float(i);
    put->Key("Spray", "scale", t, i % 2 ? 1.1f : 0.9f, KeyInterp::EaseInOut);
  }
  auto c = std::make_shared<AnimatorController>();
  c->Name = "FireExtinguisherAnim";
  c->State("PutOut", Keep(put));
  return Keep(c);
}

// The guide marker: a finger tapping on a ring that keeps pulsing.
SceneObject* GuideMarkerTemplate() {
  // Built detached from any scene and then given to Prefab::Keep, so the pointer returned is a
  // template for PutOutFireGuide to use and not a marker on the screen.
  std::unique_ptr<SceneObject> holder = SceneObject::CreateDetached("PutOutFireGuideMarker");
  auto* rt = holder->AddComponent<RectTransform>();
  rt->AnchorAt({0.5f, 0.5f});
  rt->SizeDelta = {200, 200};
  // The marker lies over the button and then over a house: it lets every touch through to them.
  UiImage* ring = Picture(Box("Ring", holder.get(), {0.5f, 0.5f}, {0, 0}, {190, 190}), "ui_ring");
  ring->Color = kGold;
  ring->RaycastTarget = false;
  Picture(Box("Hand", holder.get(), {0.5f, 0.5f}, {40, -80}, {150, 150}), "ui_hand")->RaycastTarget = false;
  auto clip = std::make_shared<Clip>("PutOutFireGuideTap", 1.0f, true);
  // The ring grows until 0.6 s while the next line fades it to nothing. From there to 1.0 s it
  // shrinks back unseen, so the loop appears as repeated outward pulses.
  clip->Key("Ring", "scale", 0, 0.7f, KeyInterp::EaseInOut).Key("Ring", "scale", 0.6f, 1.25f).Key("Ring", "scale", 1.0f, 0.7f);
  clip->Key("Ring", "alpha", 0, 1).Key("Ring", "alpha", 0.6f, 0).Key("Ring", "alpha", 1.0f, 0);
  // The heights start and end at -80, the y the hand was placed at above. Moving the hand's box
  // means shifting these keys by the same amount.
  clip->Key("Hand", "anchoredPosition.y", 0, -80, KeyInterp::EaseInOut).Key("Hand", "anchoredPosition.y", 0.3f, -60, KeyInterp::EaseInOut)
      .Key("Hand", "anchoredPosition.y", 0.6f, -95, KeyInterp::EaseInOut).Key("Hand", "anchoredPosition.y", 1.0f, -80);
  auto* anim = holder->AddComponent<Animation>();
  anim->AddClip(Keep(clip));
  return Prefab::Keep(std::move(holder));
}

// A round badge in a button's lower-right corner.
SceneObject* Badge(SceneObject* button, const std::string& name, Color color) {
  // Anchored to the lower-right corner and pushed 16 units right and down, so the badge hangs over
  // the button's edge. The object is returned so that callers can add an icon or switch the badge
  // on and off.
  RectTransform* badge = Box(name, button, {1, 0}, {16, -16}, {64, 64});
  Picture(badge, "ui_circle")->Color = color;
  return badge->Object();
}

// A single state that grows the button from nothing, overshoots to 1.15 and settles at normal
// size.
std::shared_ptr<const AnimatorController> HintShowController() {
  auto show = std::make_shared<Clip>("HintButtonShow", 0.35f);
  show->Key("", "scale", 0, 0, KeyInterp::EaseInOut).Key("", "scale", 0.22f, 1.15f, KeyInterp::EaseInOut).Key("", "scale", 0.35f, 1);
  auto c = std::make_shared<AnimatorController>();
  c->Name = "HintButtonAnim";
  c->State("Show", Keep(show));
  return Keep(c);
}
}  // namespace

// Builds the counter under the given parent and leaves it hidden. The component is returned but
// stored nowhere here, so the caller has to keep it and show it when needed.
CoinUI* EconomyScreens::BuildCoinCounter(SceneObject* parent) {
  RectTransform* root = Box("CoinUI", parent, {0.5f, 1}, {0, -196}, {300, 104});
  Picture(root, "ui_panel_dark", UiImageType::Sliced);
  auto* counter = root->Object()->AddComponent<CoinUI>();
  RectTransform* icon = Box("Icon", root->Object(), {0, 0.5f}, {8, 0}, {92, 92});
  Picture(icon, "coin");
  auto* iconAnim = icon->Object()->AddComponent<Animation>();
  iconAnim->AddClip(Bounce("CoinIconBounce", 1.3f));
  // Without this the bounce could run as soon as the counter appears; it is meant to be started
  // through the Icon and Num fields.
  iconAnim->PlayAutomatically = false;
  counter->Icon = iconAnim;
  RectTransform* num = Box("Num", root->Object(), {0, 0.5f}, {108, 2}, {160, 80});
  UiText* text = Label(num, "0", 64, kGold);
  // Left alignment keeps the number next to the icon and lets it grow to the right as digits are
  // added.
  text->HAlign = UiHAlign::Left;
  auto* numAnim = num->Object()->AddComponent<Animation>();
  numAnim->AddClip(Bounce("CoinNumBounce", 1.15f));
  numAnim->PlayAutomatically = false;
  counter->Num = numAnim;
  counter->CoinNum = text;
  root->Object()->SetActive(false);
  return counter;
}

// Adds the buttons to a screen object that already exists and stores the power, hint and skip
// components in the screen's fields. Any "TopRight" node has to be there before the call, because
// it is looked up just once.
void EconomyScreens::BuildGameButtons(GameScreen* screen) {
  SceneObject* game = screen->Object();
  // The right-hand buttons go with the retry button, which keeps clear of a notch.
  SceneObject* right = game->Find("TopRight");
  // Without that node the buttons hang on the screen itself. They are anchored to the top-right
  // corner either way, so their offsets still make sense.
  if (!right) right = game;

  // The skin button in the top bar, next to the settings: it opens the shop.
  Button* shop = MakeButton("Skin", game, {0, 1}, {192, -38}, {132, 132}, "ui_button_green");
  Icon(shop->Object(), "ui_icon_shop", 84);
  // A press runs two handlers: this one only reports the event, the next opens the shop. The
  // captured screen pointer is raw, which holds because the button is a child of that screen's own
  // object.
  shop->OnClick.Add("OnClickSkin", [screen] { screen->OnClickSkin(); });
  shop->OnClick.Add("ShowShopScreen", [] {
    if (UIManager* ui = UIManager::Instance()) ui->ShowShopScreen();
  });

  // The put-out-fire power: its holder spans the screen, so the extinguisher and the guide marker can be
  // placed over any house.
  SceneObject* power = FullScreen("PutOutFire", game)->Object();
  // The component sits on the full-screen holder while the button it controls is under the
  // right-hand group. Hiding the button therefore doesn't switch the component off.
  auto* button = power->AddComponent<PutOutFireButton>();
  Button* press = MakeButton("PutOutFireButton", right, {1, 1}, {-192, -38}, {132, 132}, "ui_button_blue");
  Icon(press->Object(), "fire_extinguisher", 100, {0, 2});
  press->OnClick.Add("OnClickPutOutFire", [button] { button->OnClickPutOutFire(); });
  button->Button = press->Object();
  button->Anim = AnimatorOn(press->Object(), PowerController());
  SceneObject* count = Badge(press->Object(), "Count", Color::Hex(0xe8493f));
  RectTransform* num = FullScreen("NumText", count);
  // Insets the number by 4 at each side, 6 below and 2 above. In a 64-unit badge that leaves a 56
  // by 56 box whose centre is 2 units higher than the disc's.
  num->SetOffsetMin({4, 6});
  num->SetOffsetMax({-4, -2});
  button->NumText = Label(num, "", 44, Color::White());
  // The video badge takes the same corner and size as the count, so the two would cover each
  // other. Both start active under the hidden button, and the component has to choose one.
  SceneObject* video = Badge(press->Object(), "VideoIcon", Color::Hex(0x3fa34d));
  Icon(video, "ui_icon_video", 46, {0, 0});
  button->VideoIcon = video;
  press->Object()->SetActive(false);

  RectTransform* extinguisher = Box("FireExtinguisher", power, {0.5f, 0.5f}, {0, 0}, {176, 220});
  // The extinguisher is shown over a house, so neither it nor its spray may take the touches meant
  // for the level.
  Picture(extinguisher, "fire_extinguisher")->RaycastTarget = false;
  // As a child of the extinguisher, the puff turns and scales with it on top of its own keys.
  RectTransform* spray = Box("Spray", extinguisher->Object(), {0.5f, 0.5f}, {-70, -120}, {200, 200});
  UiImage* puff = Picture(spray, "fx_smoke");
  puff->Color = Color(0.9f, 0.97f, 1, 0.9f);
  puff->RaycastTarget = false;
  button->FireExtinguisher = AnimatorOn(extinguisher->Object(), ExtinguisherController());
  button->FireExtinguisherOffset = {90, 110};
  extinguisher->Object()->SetActive(false);

  SceneObject* guideRoot = FullScreen("PutOutFireGuide", game)->Object();
  auto* guide = guideRoot->AddComponent<PutOutFireGuide>();
  guide->PutOutFireButton = button;
  guide->GuidePrefab = GuideMarkerTemplate();
  // Button and guide point at each other. The screen stores only the button and reaches the guide
  // through it, as GameScreen::OnGameFinished does.
  button->PutOutFireGuide = guide;
  screen->PutOutFireButton = button;

  // Hint and skip, under the retry button; each component stays on a holder that is never hidden, so
  // its periodic check goes on while its button is away.
  SceneObject* hintHolder = FullScreen("Hint", right)->Object();
  auto* hint = hintHolder->AddComponent<HintButton>();
  Button* hintPress = MakeButton("HintButton", hintHolder, {1, 1}, {-34, -190}, {132, 132}, "ui_button_green");
  Icon(hintPress->Object(), "ui_icon_hint", 84);
  // Unlike the power's badges, this one isn't handed to the component, so it shows whenever the
  // hint button does.
  Icon(Badge(hintPress->Object(), "Video", Color::Hex(0xe58a1f)), "ui_icon_video", 46, {0, 0});
  hintPress->OnClick.Add("OnClickHints", [hint] { hint->OnClickHints(); });
  hint->Button = hintPress->Object();
  hint->Anim = AnimatorOn(hintPress->Object(), HintShowController());
  hint->Enable = true;
  hint->StartShowLevel = 2;
  hintPress->Object()->SetActive(false);
  screen->HintButton = hint;

  SceneObject* skipHolder = FullScreen("Skip", right)->Object();
  auto* skip = skipHolder->AddComponent<SkipButton>();
  // Sits 150 units below the hint button; with a height of 132 that leaves a gap of 18.
  Button* skipPress = MakeButton("SkipButton", skipHolder, {1, 1}, {-34, -340}, {132, 132}, "ui_button_orange");
  Icon(skipPress->Object(), "ui_icon_skip", 84);
  Icon(Badge(skipPress->Object(), "Video", Color::Hex(0x3fa34d)), "ui_icon_video", 46, {0, 0});
  skipPress->OnClick.Add("OnClickSkip", [skip] { skip->OnClickSkip(); });
  // The component is given the pressable object and not its own holder, so hiding that object
  // leaves the holder active.
  skip->Button = skipPress->Object();
  skip->EnableSkip = true;
  skipPress->Object()->SetActive(false);
  screen->SkipButton = skip;
}
