// Small pieces the screen builders share: anchored boxes, pictures, labels, buttons bound to screen
// operations, the dimmed backdrop and clips keyed on both scale axes. The look is the one of the screens
// made by ScreenBuilder.
#pragma once
#include <memory>
#include <string>

#include "platform/Math.h"

class Animator;
class AnimatorController;
class Button;
class Clip;
class RectTransform;
class SceneObject;
class UiImage;
class UiText;

namespace kit {
inline const Color kInk = Color::Hex(0x5a3a1e);
inline const Color kGold = Color::Hex(0xffd55a);
inline const Color kDim(0.03f, 0.05f, 0.12f, 0.6f);

// An element anchored (and pivoted) at one normalized point of its parent.
RectTransform* Box(const std::string& name, SceneObject* parent, Vec2 anchor, Vec2 position, Vec2 size);
RectTransform* FullScreen(const std::string& name, SceneObject* parent);
UiImage* Picture(RectTransform* rt, const std::string& sprite, bool sliced = false);
UiText* Label(RectTransform* rt, const std::string& text, float size, Color color);
// A label filling its parent, a little inset, as on a button.
UiText* Caption(SceneObject* parent, const std::string& text, float size, Color color);
Button* MakeButton(const std::string& name, SceneObject* parent, Vec2 anchor, Vec2 position, Vec2 size,
                   const std::string& sprite);
UiImage* Icon(SceneObject* parent, const std::string& sprite, float size, Vec2 offset = {0, 4});
// A button of a template, bound to the operation of that name on the component above it.
void Bind(Button* button, const std::string& operation);
// A dimmed backdrop that takes every touch meant for what lies below.
SceneObject* Backdrop(SceneObject* parent);
Animator* AnimatorOn(SceneObject* o, const std::shared_ptr<const AnimatorController>& controller,
                     bool unscaled = false);
// Keeps a clip made in code, its "scale" tracks keyed on both axes.
std::shared_ptr<const Clip> Keep(std::shared_ptr<Clip> c);
std::shared_ptr<const AnimatorController> Keep(std::shared_ptr<AnimatorController> c);
// The popup's opening: the backdrop "Dim" fades in while "Panel" pops up.
std::shared_ptr<const Clip> PopupOpenClip(const std::string& name);
// A detached root filling the screen, the start of a template.
SceneObject* DetachedRoot(const std::string& name, std::unique_ptr<SceneObject>& holder);
}  // namespace kit
