// The two reward popups: coins after a won bonus level, the next house skin after a marked level.
#include <cmath>
#include <memory>
#include <string>

#include "economy/CoinFly.h"
#include "economy/CoinReward.h"
#include "economy/SkinReward.h"
#include "platform/Math.h"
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
#include "screens/PopupParts.h"
#include "screens/EconomyScreens.h"

using namespace PopupParts;

namespace {
// Used both for the tracks in CoinFlyController and for the children in CoinRewardTemplate. The
// two loops must make the same names, "Coin0" to "Coin9", or a coin stays without its animation.
constexpr int kFlyingCoins = 10;

// "No, thanks": a quiet text button. Its label is the button's target graphic, so hiding the label and
// the (clear) image takes the button out of sight and reach.
SceneObject* NoThanks(SceneObject* panel, float y, const std::string& operation) {
  // Anchored to the middle of the panel's bottom edge, so y is the height above that edge.
  RectTransform* rt = Box("BtnNoThank", panel, {0.5f, 0}, {0, y}, {420, 100});
  Picture(rt, "")->Color = Color(1, 1, 1, 0.001f);
  auto* button = rt->Object()->AddComponent<Button>();
  RectTransform* label = FullScreen("Label", rt->Object());
  UiText* text = Label(label, "No, thanks", 52, Color(kInk.r, kInk.g, kInk.b, 0.75f));
  button->TargetGraphic = text;
  Bind(button, operation);
  return rt->Object();
}

// A watch-the-video button: the video glyph and a caption.
Button* VideoButton(SceneObject* panel, const std::string& caption, float y, const std::string& operation) {
  Button* b = MakeButton("BtnGet", panel, {0.5f, 0}, {0, y}, {600, 160}, "ui_button_green");
  Icon(b->Object(), "ui_icon_video", 84, {-190, 4});
  RectTransform* label = FullScreen("Label", b->Object());
  // The label runs from 130 to 570 across the 600-wide button, so its middle is at 350, to the
  // right of the glyph, whose middle is at 110.
  label->SetOffsetMin({130, 10});
  label->SetOffsetMax({-30, 0});
  Label(label, caption, 64, Color::White());
  Bind(b, operation);
  return b;
}

// The coins burst out of the big coin in a ring, then the clip tells the fly to send them home.
std::shared_ptr<const AnimatorController> CoinFlyController() {
  auto fly = std::make_shared<Clip>("CoinFly", 0.6f);
  for (int i = 0; i < kFlyingCoins; i++) {
    std::string coin = "Coin" + std::to_string(i);
    // Ten coins stand 36 degrees apart, and the radius switches between 150 for even and 190 for
    // odd coins. Coin1, at 36 degrees and 190, ends near (154, 112).
    float a = 2 * kPi * float(i) / kFlyingCoins;
    float r = 150 + 40 * float(i % 2);
    fly->Key(coin, "anchoredPosition.x", 0, 0, KeyInterp::EaseInOut).Key(coin, "anchoredPosition.x", 0.45f, r * std::cos(a));
    fly->Key(coin, "anchoredPosition.y", 0, 0, KeyInterp::EaseInOut).Key(coin, "anchoredPosition.y", 0.45f, r * std::sin(a));
    fly->Key(coin, "scale", 0, 0.2f, KeyInterp::EaseInOut).Key(coin, "scale", 0.4f, 1.1f).Key(coin, "scale", 0.6f, 1);
    fly->Key(coin, "alpha", 0, 1);
  }
  // Fires at the clip's full length, after the coins have stopped moving at 0.45 and settled to
  // normal size at 0.6. The event is matched by name, so renaming the handler means changing this
  // string too.
  fly->Event(0.6f, "OnCoinFlyAnimEnd");
  auto c = std::make_shared<AnimatorController>();
  c->Name = "CoinFlyAnim";
  c->State("CoinFly", Keep(fly));
  return Keep(c);
}

// The coin reward: "Open" pops it in, "Get" swells the big coin as the doubled coins come out,
// "Coin_NoThank" sends the panel away.
std::shared_ptr<const AnimatorController> CoinRewardController() {
  // These paths start with "Panel" because the animator sits on the popup's root, whereas the
  // flying coins have an animator of their own and use bare coin names.
  auto get = std::make_shared<Clip>("CoinRewardGet", 1.1f);
  get->Key("Panel/Coin", "scale", 0, 1, KeyInterp::EaseInOut).Key("Panel/Coin", "scale", 0.3f, 1.35f, KeyInterp::EaseInOut)
      .Key("Panel/Coin", "scale", 0.6f, 1.15f).Key("Panel/Coin", "scale", 1.1f, 1.2f);
  // Starts from zero scale, the same as the template gives "Double", so nothing jumps when the
  // state begins.
  get->Key("Panel/Double", "scale", 0, 0, KeyInterp::EaseInOut).Key("Panel/Double", "scale", 0.35f, 1.3f, KeyInterp::EaseInOut)
      .Key("Panel/Double", "scale", 0.6f, 1);
  auto away = std::make_shared<Clip>("CoinRewardNoThank", 0.5f);
  away->Key("Panel", "scale", 0, 1, KeyInterp::EaseInOut).Key("Panel", "scale", 0.12f, 1.05f, KeyInterp::EaseInOut)
      .Key("Panel", "scale", 0.5f, 0.6f);
  // The panel stays solid during its small swell and fades only from 0.15 on, while it shrinks.
  away->Key("Panel", "alpha", 0, 1).Key("Panel", "alpha", 0.15f, 1).Key("Panel", "alpha", 0.5f, 0);
  auto c = std::make_shared<AnimatorController>();
  c->Name = "CoinRewardAnim";
  // PopupOpenClip returns a clip that is already kept, so only the two clips made here go through
  // Keep.
  c->State("Open", PopupOpenClip("CoinRewardOpen")).State("Get", Keep(get)).State("Coin_NoThank", Keep(away));
  return Keep(c);
}

// The skin reward: "Open", then "Get" spins the shine and bounces the house as it is won.
std::shared_ptr<const AnimatorController> SkinRewardController() {
  // One full turn in six seconds, looped: -360 looks the same as 0, so the restart can't be seen.
  auto idle = std::make_shared<Clip>("SkinRewardShine", 6, true);
  idle->Key("Panel/Shine", "rotation", 0, 0).Key("Panel/Shine", "rotation", 6, -360);
  auto get = std::make_shared<Clip>("SkinRewardGet", 1.0f);
  get->Key("Panel/Icon", "scale", 0, 1, KeyInterp::EaseInOut).Key("Panel/Icon", "scale", 0.25f, 1.3f, KeyInterp::EaseInOut)
      .Key("Panel/Icon", "scale", 0.5f, 0.95f, KeyInterp::EaseInOut).Key("Panel/Icon", "scale", 0.7f, 1.05f).Key("Panel/Icon", "scale", 1.0f, 1);
  get->Key("Panel/Shine", "scale", 0, 1, KeyInterp::EaseInOut).Key("Panel/Shine", "scale", 0.3f, 1.5f).Key("Panel/Shine", "scale", 1.0f, 1.3f);
  // Turns 120 degrees in one second, twice the idle speed of 60.
  get->Key("Panel/Shine", "rotation", 0, 0).Key("Panel/Shine", "rotation", 1.0f, -120);
  get->Key("Panel/Got", "scale", 0, 0, KeyInterp::EaseInOut).Key("Panel/Got", "scale", 0.3f, 1.2f).Key("Panel/Got", "scale", 0.5f, 1);
  auto c = std::make_shared<AnimatorController>();
  c->Name = "SkinRewardAnim";
  c->State("Open", PopupOpenClip("SkinRewardOpen")).State("Idle", Keep(idle)).State("Get", Keep(get));
  // Only "Open" moves on by itself, into the shine loop. No transition set here leads to "Get", so
  // it has to be played by name.
  c->AfterExit("Open", "Idle");
  return Keep(c);
}
}  // namespace

// Builds the coin popup as one detached tree and wires the CoinReward component to its parts on
// the way. The child names matter as much as the pointers, since the clips reach "Panel/Coin",
// "Panel/Double" and the flying coins by path.
SceneObject* EconomyScreens::CoinRewardTemplate() {
  std::unique_ptr<SceneObject> holder;
  SceneObject* root = Root("CoinReward", holder);
  // Added before the panel so that it lies beneath it and leaves the panel's buttons within reach.
  Backdrop(root);
  auto* popup = root->AddComponent<CoinReward>();
  RectTransform* panel = Box("Panel", root, {0.5f, 0.5f}, {0, 0}, {860, 1000});
  Picture(panel, "ui_panel", UiImageType::Sliced);
  // The "Coin_NoThank" clip fades the panel's alpha, and the group carries that fade to the title,
  // coins and buttons inside it.
  panel->Object()->AddComponent<CanvasGroup>();
  SceneObject* p = panel->Object();
  Label(Box("Title", p, {0.5f, 1}, {0, -70}, {760, 110}), "Bonus coins!", 88, kInk);

  RectTransform* coin = Box("Coin", p, {0.5f, 0.5f}, {-130, 150}, {230, 230});
  Picture(coin, "coin");
  RectTransform* num = Box("Num", p, {0.5f, 0.5f}, {120, 150}, {300, 150});
  UiText* amount = Label(num, "10", 130, kInk);
  amount->HAlign = UiHAlign::Left;
  popup->Num = amount;
  RectTransform* twice = Box("Double", p, {0.5f, 0.5f}, {120, 150}, {300, 150});
  // Shares the box of "Num" and stays out of sight at zero scale until the "Get" clip grows it.
  // The z scale stays 1 because the clip changes only x and y.
  twice->Object()->SetLocalScale({0, 0, 1});
  Label(twice, "x2", 130, Color::Hex(0x3fa34d))->HAlign = UiHAlign::Left;

  Button* get = VideoButton(p, "Get x2", 250, "OnClickGet");
  popup->BtnGet = get;
  popup->BtnNoThank = NoThanks(p, 100, "OnClickNoThank");

  // The coins that fly: they start from the big coin.
  RectTransform* fly = Box("FlyCoins", p, {0.5f, 0.5f}, {-130, 150}, {10, 10});
  for (int i = 0; i < kFlyingCoins; i++) {
    UiImage* c = Picture(Box("Coin" + std::to_string(i), fly->Object(), {0.5f, 0.5f}, {0, 0}, {96, 96}), "coin");
    // The coins spread beyond their starting point, and as touch targets they could take presses
    // meant for what lies under them.
    c->RaycastTarget = false;
  }
  auto* coinFly = fly->Object()->AddComponent<CoinFly>();
  coinFly->CreateCoinUi = true;
  // A separate animator on "FlyCoins" lets the burst run on its own, beside whichever state the
  // popup's main animator is in.
  coinFly->FlyCoinsAnim = AnimatorOn(fly->Object(), CoinFlyController());
  popup->FlyCoins = coinFly;

  RectTransform* mask = FullScreen("TouchMask", root);
  mask->Object()->AddComponent<TouchMask>();
  // Added after the panel, so it covers the buttons once it is switched on. It must start off, or
  // the popup could not be pressed at all.
  mask->Object()->SetActive(false);
  popup->TouchMask = mask->Object();
  // Placed on the root and not on the panel, because "Open" also has to reach "Dim", which is the
  // panel's sibling.
  popup->Anim = AnimatorOn(root, CoinRewardController());
  return Prefab::Keep(std::move(holder));
}

// Follows the same plan as the coin popup, with a shine, a house picture and a line that appears
// on winning. It has no canvas group, as none of its clips fades the panel.
SceneObject* EconomyScreens::SkinRewardTemplate() {
  std::unique_ptr<SceneObject> holder;
  SceneObject* root = Root("SkinReward", holder);
  Backdrop(root);
  auto* popup = root->AddComponent<SkinReward>();
  RectTransform* panel = Box("Panel", root, {0.5f, 0.5f}, {0, 0}, {860, 1100});
  Picture(panel, "ui_panel", UiImageType::Sliced);
  SceneObject* p = panel->Object();
  Label(Box("Title", p, {0.5f, 1}, {0, -70}, {760, 110}), "New house!", 88, kInk);
  // Created before "Icon" and centred on the same point, so the glow turns behind the house.
  RectTransform* shine = Box("Shine", p, {0.5f, 0.5f}, {0, 140}, {560, 560});
  UiImage* glow = Picture(shine, "fx_glow");
  glow->Color = Color(1, 0.85f, 0.35f, 0.8f);
  glow->RaycastTarget = false;
  RectTransform* icon = Box("Icon", p, {0.5f, 0.5f}, {0, 140}, {400, 400});
  popup->Icon = Picture(icon, "house_ac_1");
  RectTransform* got = Box("Got", p, {0.5f, 0.5f}, {0, -110}, {600, 90});
  // Hidden by scale, like "Double" in the coin popup, until the "Get" clip brings it up to 1.2 and
  // back to 1.
  got->Object()->SetLocalScale({0, 0, 1});
  Label(got, "It's yours!", 70, Color::Hex(0x3fa34d));
  // The button looks and is named like the coin popup's, but the operation differs: "OnClickUse"
  // here, "OnClickGet" there.
  popup->BtnGet = VideoButton(p, "Get it", 250, "OnClickUse");
  popup->BtnNoThank = NoThanks(p, 100, "OnClickCancel");
  popup->Anim = AnimatorOn(root, SkinRewardController());
  // Ownership of the whole tree passes on here, and the raw pointers used above only borrowed from
  // it.
  return Prefab::Keep(std::move(holder));
}
