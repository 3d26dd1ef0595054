// The pieces the screen and popup templates are built from, in the interface's look: anchored boxes,
// pictures, labels, buttons that play the tap and call a screen operation by name, the dimmed backdrop,
// and the popping-in animation.
#pragma once
#include <memory>
#include <string>

#include "platform/Math.h"
#include "platform/ui/UiImage.h"

class Animator;
class AnimatorController;
class Button;
class Clip;
class RectTransform;
class SceneObject;
class UiText;

namespace PopupParts {
inline const Color kInk = Color::Hex(0x5a3a1e);
inline const Color kGold = Color::Hex(0xffd55a);
inline const Color kDim(0.03f, 0.05f, 0.12f, 0.6f);

// A stretched rectangle at the root of a template kept in `holder` until Prefab::Keep takes it.
SceneObject* Root(const std::string& name, std::unique_ptr<SceneObject>& holder);
// An element anchored (and pivoted) at one normalized point of its parent.
RectTransform* Box(const std::string& name, SceneObject* parent, Vec2 anchor, Vec2 position, Vec2 size);
RectTransform* FullScreen(const std::string& name, SceneObject* parent);
UiImage* Picture(RectTransform* rt, const std::string& sprite, UiImageType type = UiImageType::Simple);
UiText* Label(RectTransform* rt, const std::string& text, float size, Color color);
// A label filling its parent, a little inset, as on a button.
UiText* Caption(SceneObject* parent, const std::string& text, float size, Color color);
// A button with its picture; it plays the tap when pressed.
Button* MakeButton(const std::string& name, SceneObject* parent, Vec2 anchor, Vec2 position, Vec2 size,
                   const std::string& sprite);
UiImage* Icon(SceneObject* button, const std::string& sprite, float size, Vec2 offset = {0, 4});
// Binds a template's button to the screen operation of that name.
void Bind(Button* button, const std::string& operation);
// A dimmed backdrop that takes every touch meant for what lies below the popup.
SceneObject* Backdrop(SceneObject* parent);
Animator* AnimatorOn(SceneObject* o, const std::shared_ptr<const AnimatorController>& controller,
                     bool unscaled = false);
// Keeps a clip made in code (its "scale" tracks keyed on both axes) or a controller, for the life of the
// program.
std::shared_ptr<const Clip> Keep(std::shared_ptr<Clip> c);
std::shared_ptr<const AnimatorController> Keep(std::shared_ptr<AnimatorController> c);
// The popup's opening: the backdrop "Dim" fades in while "Panel" pops up.
std::shared_ptr<const Clip> PopupOpenClip(const std::string& name);
// One state "Open": the backdrop ("Dim") fades in while "Panel" pops up; it holds its end pose.
std::shared_ptr<const AnimatorController> PopupController(const std::string& name);
}  // namespace PopupParts
