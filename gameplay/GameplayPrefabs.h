// The effect templates and clips of the level pieces, made once in code and kept for the run: the
// house's fire, smoke puff and put-out clip, the flash of a pushed level button, the button's and the
// gem's animator controllers.
#pragma once
#include <memory>

class AnimatorController;
class Clip;
class SceneObject;

class GameplayPrefabs {
 public:
  static constexpr int kFireOrder = 7, kFxOrder = 12;
  // A burning house's picture is drawn darkened by this much; the put-out clip brings its colours back.
  static constexpr float kScorched = 0.75f;

  static SceneObject* Fire();
  // Plays once when started and removes itself (AutoDesactive, no pool) once it has faded.
  static SceneObject* Smoke();
  // The flash shown where a level button is pushed and where its target sits; removes itself.
  static SceneObject* ButtonPushFlash();
  // Played on a house whose fire went out: its "Sprite" child bounces and brightens.
  static std::shared_ptr<const Clip> HousePutOutClip();
  // "Idle", and "Pushed" on the trigger "PushButton": the "Cap" child sinks into the base.
  static std::shared_ptr<const AnimatorController> ButtonController();
  // "Idle", and "Get": the "Sprite" and "Sparkle" children pop and vanish.
  static std::shared_ptr<const AnimatorController> GemController();
  // A one-shot burst of sparks for a collected gem, stopped until played.
  static SceneObject* GemGetFx();
};
