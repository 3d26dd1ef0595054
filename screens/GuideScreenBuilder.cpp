#include "screens/GuideScreenBuilder.h"

#include <memory>
#include <string>

#include "gameplay/AlignToView.h"
#include "platform/Prefab.h"
#include "platform/SceneObject.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Clip.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WorldText.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "screens/GuideScreen.h"
#include "screens/GuideTouchCatcher.h"
#include "screens/PopupParts.h"

namespace {
constexpr int kOverlayOrder = 60;  // over the level's pieces and its water

// The hand presses and draws a short stroke downwards, again and again.
std::shared_ptr<Clip> DragClip() {
  auto c = std::make_shared<Clip>("GuideFingerDrag", 1.6f, true);
  c->Key("", "position.y", 0, 0).Key("", "position.y", 0.3f, 0, KeyInterp::EaseInOut);
  c->Key("", "position.y", 1.1f, -1.6f).Key("", "position.y", 1.6f, -1.6f);
  for (const char* axis : {"scale.x", "scale.y"})
    c->Key("", axis, 0, 1.15f, KeyInterp::EaseInOut).Key("", axis, 0.3f, 1).Key("", axis, 1.1f, 1, KeyInterp::EaseInOut)
        .Key("", axis, 1.4f, 1.15f);
  c->Key("", "alpha", 0, 0).Key("", "alpha", 0.2f, 1).Key("", "alpha", 1.2f, 1).Key("", "alpha", 1.5f, 0);
  return c;
}

// The hand taps, again and again.
std::shared_ptr<Clip> TapClip() {
  auto c = std::make_shared<Clip>("GuideFingerTap", 1.2f, true);
  c->Key("", "position.y", 0, 0, KeyInterp::EaseInOut).Key("", "position.y", 0.6f, -0.4f, KeyInterp::EaseInOut);
  c->Key("", "position.y", 1.2f, 0);
  for (const char* axis : {"scale.x", "scale.y"})
    c->Key("", axis, 0, 1, KeyInterp::EaseInOut).Key("", axis, 0.6f, 1.15f, KeyInterp::EaseInOut).Key("", axis, 1.2f, 1);
  return c;
}

// A step: the caption on a dark plate `captionY` above (or below) where the finger works.
void MakeStep(SceneObject* overlay, const char* name, const std::string& text, float captionY,
              std::shared_ptr<Clip> clip) {
  SceneObject* step = SceneObject::Create(name, overlay);
  step->AddComponent<AlignToView>();  // upright as the camera is
  SceneObject* plate = SceneObject::Create("Plate", step);
  plate->SetLocalPosition({0, captionY, 0});
  auto* back = plate->AddComponent<SpriteRenderer>();
  back->SpriteName = "ui_panel_dark";
  back->DrawMode = SpriteDrawMode::Sliced;
  back->Size = {5.6f, 1.0f};
  back->Color = Color(1, 1, 1, 0.9f);
  back->SortingOrder = kOverlayOrder;
  auto* caption = SceneObject::Create("Caption", plate)->AddComponent<WorldText>();
  caption->Text = text;
  caption->Size = 0.42f;
  caption->Color = PopupParts::kGold;
  caption->SortingOrder = kOverlayOrder + 1;

  SceneObject* finger = SceneObject::Create("finger", step);
  auto* hand = finger->AddComponent<SpriteRenderer>();
  hand->SpriteName = "ui_hand";
  hand->Size = {1.3f, 1.3f};
  hand->SortingOrder = kOverlayOrder + 2;
  auto* anim = finger->AddComponent<Animation>();
  anim->AddClip(std::move(clip));
}
}  // namespace

SceneObject* GuideScreenBuilder::GuideOverlayTemplate() {
  auto holder = SceneObject::CreateDetached("Guide");
  MakeStep(holder.get(), "Step1", "Drag to dig a path", 1.5f, DragClip());
  MakeStep(holder.get(), "Step2", "Stuck? Start over", -2.6f, TapClip());
  return Prefab::Keep(std::move(holder));
}

SceneObject* GuideScreenBuilder::GuideScreenTemplate() {
  std::unique_ptr<SceneObject> holder;
  SceneObject* root = PopupParts::Root("GuideScreen", holder);
  // Clear, but it catches every touch but those on the game screen's buttons and hands it on to the level.
  root->AddComponent<GuideTouchCatcher>();
  auto* screen = root->AddComponent<GuideScreen>();
  screen->GuidePrefab = GuideOverlayTemplate();
  return Prefab::Keep(std::move(holder));
}
