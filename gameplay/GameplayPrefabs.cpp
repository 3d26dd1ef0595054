/*
 * Builds the effect templates, clips and animator controllers of the level pieces in code. Each
 * function makes its object on the first call, keeps it in a function-local static and hands out
 * that same object afterwards, so a change made through a returned pointer reaches every later
 * user. The effects share one path: a detached object gets a particle system, a preset, then its
 * own adjustments, and goes to Prefab::Keep. Clips address children by name, so a level piece
 * needs children called "Sprite", "Cap" or "Sparkle" for them to move.
 */
#include "gameplay/GameplayPrefabs.h"

#include "framework/AutoDesactive.h"
#include "gameplay/AutoDestroy.h"
#include "platform/Prefab.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/PausesWithGame.h"
#include "platform/water/WaterSteam.h"
#include "platform/SceneObject.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/Clip.h"
#include "platform/fx/ParticlePresets.h"
#include "platform/fx/ParticleSystem.h"

namespace {
// The tune step runs after the preset and the sorting order, so whatever it sets wins over both.
// It is a plain function pointer, which means a lambda passed here cannot capture anything. With
// removeAfter left at 0 the effect gets no timed removal.
SceneObject* Effect(const char* name, void (*preset)(ParticleSystem&), int order,
                    void (*tune)(ParticleSystem&) = nullptr, float removeAfter = 0) {
  auto t = SceneObject::CreateDetached(name);
  auto* ps = t->AddComponent<ParticleSystem>();
  preset(*ps);
  ps->SortingOrder = order;
  if (tune) tune(*ps);
  if (removeAfter > 0) {
    auto* remove = t->AddComponent<AutoDesactive>();
    remove->Delay = removeAfter;
    remove->UsePool = false;
  }
  // Ownership moves to Prefab::Keep here; the callers hold only the plain pointer it gives back.
  return Prefab::Keep(std::move(t));
}

// A sound the effect plays as it appears (and stops as it goes).
void Sound(SceneObject* effect, const char* clip, float volume, bool loop) {
  auto* a = effect->AddComponent<AudioSource>();
  a->SetClip(AudioClips::Find(std::string(AudioClips::kPrefix) + clip));
  a->SetVolume(volume);
  a->SetLoop(loop);
}

// One short emission that plays only when told.
void OneShot(ParticleSystem& ps, float duration) {
  ps.Looping = false;
  ps.PlayOnAwake = false;
  ps.Duration = duration;
}
}  // namespace

SceneObject* GameplayPrefabs::Fire() {
  static SceneObject* t = [] {
    SceneObject* fire = Effect("Fire", ParticlePresets::Fire, kFireOrder);
    Sound(fire, "fire_crackle", 0.55f, true);
    fire->AddComponent<PausesWithGame>();  // no crackle under the pause menu
    return fire;
  }();
  return t;
}

SceneObject* GameplayPrefabs::Smoke() {
  // Drawn one order above the fire, 8 against 7, so the puff covers the flames.
  static SceneObject* t = Effect(
      "Smoke", ParticlePresets::Smoke, kFireOrder + 1,
      [](ParticleSystem& ps) {
        OneShot(ps, 0.4f);
        // With the rate at zero the whole puff is the single burst of four particles at time 0.
        ps.RateOverTime = 0;
        ps.Bursts = {{0, 4}};
      });
  // The second static makes these additions happen once. Without it each call would put another
  // remover, sound and steam component on the shared template.
  static const bool sounded = [] {
    // A puff removes itself once its smoke has cleared.
    t->AddComponent<AutoDestroy>()->delay = 3.0f;
    // Water reaching the fire: a hiss, and the water there turns to steam for a moment.
    Sound(t, "fire_hiss", 0.7f, false);
    t->AddComponent<WaterSteam>();
    return true;
  }();
  (void)sounded;
  return t;
}

SceneObject* GameplayPrefabs::ButtonPushFlash() {
  // Sparks are emitted for at most 0.3 s and the object goes after 1.2 s, which leaves 0.9 s for
  // the last ones to fade.
  static SceneObject* t = Effect(
      "ButtonPushFlash", ParticlePresets::Sparkle, kFxOrder,
      [](ParticleSystem& ps) {
        // OneShot is not used here because it turns PlayOnAwake off, and the button code that
        // shows the flash never calls Play.
        ps.Looping = false;
        ps.Duration = 0.3f;
        ps.RateOverTime = 0;
        ps.Bursts = {{0, 14}};
        ps.StartSpeed = {1.0f, 2.2f};
        ps.StartSize = {0.2f, 0.45f};
        ps.ShapeRadius = 0.15f;
      },
      1.2f);
  return t;
}

SceneObject* GameplayPrefabs::GemGetFx() {
  static SceneObject* t = Effect("GetFx", ParticlePresets::Sparkle, kFxOrder, [](ParticleSystem& ps) {
    // Gem::Got starts this burst. No removal time is given, so the effect stays with its gem.
    OneShot(ps, 0.3f);
    ps.RateOverTime = 0;
    ps.Bursts = {{0, 18}};
    ps.StartSpeed = {1.2f, 2.6f};
    ps.ShapeRadius = 0.2f;
  });
  return t;
}

std::shared_ptr<const Clip> GameplayPrefabs::HousePutOutClip() {
  static std::shared_ptr<const Clip> clip = [] {
    auto c = std::make_shared<Clip>("HousePutOut", 0.5f);
    // The picture swells from 1 to 1.1 in the first 0.15 s and settles back to 1 at 0.5 s.
    for (const char* axis : {"scale.x", "scale.y"})
      c->Key("Sprite", axis, 0, 1, KeyInterp::EaseInOut).Key("Sprite", axis, 0.15f, 1.1f, KeyInterp::EaseInOut).Key("Sprite", axis, 0.5f, 1);
    // Starting at the burning house's own darkness avoids a jump in brightness; equal values in
    // the three channels keep the hue.
    for (const char* ch : {"color.r", "color.g", "color.b"})
      c->Key("Sprite", ch, 0, kScorched).Key("Sprite", ch, 0.5f, 1);
    c->Event(kSoundEventTime, kPutOutEvent);
    return std::shared_ptr<const Clip>(c);
  }();
  return Clip::Add(clip);
}

std::shared_ptr<const AnimatorController> GameplayPrefabs::ButtonController() {
  static std::shared_ptr<const AnimatorController> controller = [] {
    auto idle = std::make_shared<Clip>("ButtonIdle", 0.1f, true);
    idle->Key("Cap", "scale.y", 0, 1);
    auto pushed = std::make_shared<Clip>("ButtonPushed", 0.15f);
    // The cap ends at 35% of its height.
    pushed->Key("Cap", "scale.y", 0, 1, KeyInterp::EaseInOut).Key("Cap", "scale.y", 0.15f, 0.35f);
    pushed->Event(kSoundEventTime, kClickEvent);
    auto c = std::make_shared<AnimatorController>();
    c->Name = "LevelButton";
    // The only transition leads from Idle to Pushed, so a pushed button stays down.
    c->State("Idle", idle).State("Pushed", pushed).OnTrigger("Idle", "PushButton", "Pushed");
    return c;
  }();
  return controller;
}

std::shared_ptr<const AnimatorController> GameplayPrefabs::GemController() {
  static std::shared_ptr<const AnimatorController> controller = [] {
    auto get = std::make_shared<Clip>("GemGet", 0.35f);
    // Both parts grow to 1.35 by 0.12 s, then shrink to nothing at 0.35 s.
    for (const char* part : {"Sprite", "Sparkle"})
      for (const char* axis : {"scale.x", "scale.y"})
        get->Key(part, axis, 0, 1, KeyInterp::EaseInOut).Key(part, axis, 0.12f, 1.35f, KeyInterp::EaseInOut).Key(part, axis, 0.35f, 0);
    // Constant keys hold the picture active at 1 until the last moment, as an on/off value has no
    // use for in-between steps.
    get->Key("Sprite", "active", 0, 1, KeyInterp::Constant).Key("Sprite", "active", 0.35f, 0, KeyInterp::Constant);
    get->Event(kSoundEventTime, kChimeEvent);
    auto c = std::make_shared<AnimatorController>();
    c->Name = "Gem";
    // No trigger leads to "Get"; Gem::Got plays that state by name.
    c->State("Idle", nullptr).State("Get", get);
    return c;
  }();
  return controller;
}
