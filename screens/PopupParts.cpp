/*
 * Builds interface pieces in code and hands back pointers into the tree, which the template's
 * holder owns. Small builders stack: a button is a box plus a picture plus a sound, and an icon is
 * a box plus a picture. Clips find their targets by child name, so the names given here and the
 * paths in the clips must agree.
 */
#include "screens/PopupParts.h"

#include <vector>

#include "device/ButtonSound.h"
#include "platform/SceneObject.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/Clip.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TouchMask.h"
#include "platform/ui/UiText.h"
#include "screens/ClickBinding.h"

namespace PopupParts {

SceneObject* Root(const std::string& name, std::unique_ptr<SceneObject>& holder) {
  holder = SceneObject::CreateDetached(name);
  holder->AddComponent<RectTransform>()->Stretch();
  return holder.get();
}

RectTransform* Box(const std::string& name, SceneObject* parent, Vec2 anchor, Vec2 position, Vec2 size) {
  RectTransform* rt = RectTransform::Create(name, parent);
  rt->AnchorAt(anchor);
  rt->AnchoredPosition = position;
  rt->SizeDelta = size;
  return rt;
}

RectTransform* FullScreen(const std::string& name, SceneObject* parent) {
  RectTransform* rt = RectTransform::Create(name, parent);
  rt->Stretch();
  return rt;
}

UiImage* Picture(RectTransform* rt, const std::string& sprite, UiImageType type) {
  auto* img = rt->Object()->AddComponent<UiImage>();
  img->SpriteName = sprite;
  img->Type = type;
  // Simple pictures keep their proportions inside the box, while other types, such as sliced
  // panels, fill it.
  img->PreserveAspect = type == UiImageType::Simple;
  return img;
}

UiText* Label(RectTransform* rt, const std::string& text, float size, Color color) {
  auto* t = rt->Object()->AddComponent<UiText>();
  t->Text = text;
  t->FontSize = size;
  t->Color = color;
  t->BestFit = true;
  // Long text may shrink to half the asked size and no further: a label of 88 goes down to 44.
  t->MinFontSize = size * 0.5f;
  return t;
}

UiText* Caption(SceneObject* parent, const std::string& text, float size, Color color) {
  RectTransform* rt = FullScreen("Label", parent);
  // The insets are 16 at both sides, 10 at the bottom and none at the top, which puts the middle
  // of the text 5 units above the middle of the parent.
  rt->SetOffsetMin({16, 10});
  rt->SetOffsetMax({-16, 0});
  return Label(rt, text, size, color);
}

Button* MakeButton(const std::string& name, SceneObject* parent, Vec2 anchor, Vec2 position, Vec2 size,
                   const std::string& sprite) {
  RectTransform* rt = Box(name, parent, anchor, position, size);
  Picture(rt, sprite, UiImageType::Sliced);
  auto* button = rt->Object()->AddComponent<Button>();
  rt->Object()->AddComponent<ButtonSound>();
  return button;
}

UiImage* Icon(SceneObject* button, const std::string& sprite, float size, Vec2 offset) {
  return Picture(Box("Icon", button, {0.5f, 0.5f}, offset, {size, size}), sprite);
}

void Bind(Button* button, const std::string& operation) {
  // Only the name is stored, so a misspelt operation still compiles.
  button->Object()->AddComponent<ClickBinding>()->Operation = operation;
}

SceneObject* Backdrop(SceneObject* parent) {
  // The name "Dim" is the path that PopupOpenClip fades.
  RectTransform* rt = FullScreen("Dim", parent);
  rt->Object()->AddComponent<TouchMask>()->Color = kDim;
  return rt->Object();
}

Animator* AnimatorOn(SceneObject* o, const std::shared_ptr<const AnimatorController>& controller, bool unscaled) {
  auto* a = o->AddComponent<Animator>();
  a->SetController(controller);
  // Unscaled time lets a popup animate even while the game's time scale is 0.
  if (unscaled) a->UpdateMode = AnimatorUpdateMode::UnscaledTime;
  return a;
}

// Rewrites the clip's own track list before storing it. A "scale" track becomes "scale.x" and
// "scale.y" with the same keys, and other tracks pass through in order, so "Dim" alpha plus
// "Panel" scale ends as three tracks.
std::shared_ptr<const Clip> Keep(std::shared_ptr<Clip> c) {
  std::vector<ClipTrack> tracks;
  for (ClipTrack& t : c->Tracks) {
    if (t.Property != "scale") {
      tracks.push_back(t);
      continue;
    }
    for (const char* axis : {"scale.x", "scale.y"}) {
      ClipTrack copy = t;
      copy.Property = axis;
      tracks.push_back(copy);
    }
  }
  // Replaced only after the loop, which still refers to the old tracks.
  c->Tracks = std::move(tracks);
  return Clip::Add(std::move(c));
}

std::shared_ptr<const AnimatorController> Keep(std::shared_ptr<AnimatorController> c) {
  return AnimatorController::Add(std::move(c));
}

std::shared_ptr<const Clip> PopupOpenClip(const std::string& name) {
  auto c = std::make_shared<Clip>(name, 0.32f);
  // The fade ends on kDim's own alpha, 0.6, so the backdrop finishes in the colour it was built
  // with.
  c->Key("Dim", "alpha", 0, 0).Key("Dim", "alpha", 0.2f, kDim.a);
  // The panel grows from 0.6 past full size to 1.06 and settles at 1 just as the clip ends.
  c->Key("Panel", "scale", 0, 0.6f, KeyInterp::EaseInOut)
      .Key("Panel", "scale", 0.2f, 1.06f, KeyInterp::EaseInOut)
      .Key("Panel", "scale", 0.32f, 1);
  return Keep(c);
}

std::shared_ptr<const AnimatorController> PopupController(const std::string& name) {
  auto c = std::make_shared<AnimatorController>();
  c->Name = name;
  // The clip takes the controller's name plus "Open", so a controller "Shop" gets the clip
  // "ShopOpen".
  c->State("Open", PopupOpenClip(name + "Open"));
  return Keep(c);
}

}  // namespace PopupParts
