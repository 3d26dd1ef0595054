// The effect templates and clips of the level pieces, made once in code and kept for the run: the
// house's fire, smoke puff and put-out clip, the flash of a pushed level button, the button's and the
// gem's animator controllers. The fire crackles while it burns; the smoke puff of water reaching a fire
// hisses and steams the water; the put-out, push and gem clips raise the events of their sounds.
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
  // Events the clips raise for their sounds (SoundOnEvent on the level piece plays them), just after the
  // clip starts.
  static constexpr const char* kPutOutEvent = "PutOutSound";
  static constexpr const char* kClickEvent = "ClickSound";
  static constexpr const char* kChimeEvent = "ChimeSound";
  static constexpr float kSoundEventTime = 0.001f;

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
