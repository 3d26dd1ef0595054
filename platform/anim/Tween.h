// Tweens: a value moved from where it is to a target over a duration, with an ease, a delay, loops and
// callbacks. They run in game time (held by a time scale of 0) unless SetUpdate(true), and are advanced
// by the animation module. A tween takes its start value when it begins (after its delay), so tweens
// queued one after another in a Sequence each start where the previous one left off.
//
//   Tween::Move(coin, target, 0.6f)->SetEase(Ease::InQuad)->OnComplete([] { ... });
//   Tween::Fade(panel, 0, 0.3f)->SetDelay(1)->SetUpdate(true);
//
// A tween on an object (or on a component) dies with it, without completing. The returned handle may be
// kept to Kill, Pause or query it; dropping it does not stop the tween.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/anim/AnimTargets.h"
#include "platform/anim/Easing.h"

class SceneObject;
class Sequence;
class Tween;
using TweenPtr = std::shared_ptr<Tween>;
using SequencePtr = std::shared_ptr<Sequence>;

enum class LoopType { Restart, Yoyo };

class Tween : public std::enable_shared_from_this<Tween> {
 public:
  virtual ~Tween() = default;

  // Placement (world unless Local).
  static TweenPtr Move(SceneObject* o, Vec3 to, float duration);
  static TweenPtr MoveX(SceneObject* o, float x, float duration);
  static TweenPtr MoveY(SceneObject* o, float y, float duration);
  static TweenPtr MoveLocal(SceneObject* o, Vec3 to, float duration);
  static TweenPtr Scale(SceneObject* o, Vec3 to, float duration);  // local scale
  static TweenPtr Scale(SceneObject* o, float to, float duration);  // uniform
  static TweenPtr Rotate(SceneObject* o, float degrees, float duration);
  static TweenPtr RotateLocal(SceneObject* o, float degrees, float duration);
  // Opacity and colour: through the interface, or whatever AnimTargets finds on the object (a tween
  // that only waits, with a logged warning, when it finds nothing).
  static TweenPtr Fade(IAlphaTarget* t, float to, float duration);
  static TweenPtr Fade(IColorTarget* t, float to, float duration);
  static TweenPtr Fade(SceneObject* o, float to, float duration);
  static TweenPtr Color(IColorTarget* t, ::Color to, float duration);
  static TweenPtr Color(SceneObject* o, ::Color to, float duration);
  static TweenPtr AnchoredMove(IAnchoredTarget* t, Vec2 to, float duration);
  static TweenPtr AnchoredMove(SceneObject* o, Vec2 to, float duration);
  static TweenPtr AnchoredMove(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 to, float duration);
  // Any float, from a fixed start.
  static TweenPtr Value(float from, float to, float duration, std::function<void(float)> onValue);
  // A call after a wait.
  static TweenPtr DelayedCall(float seconds, std::function<void()> call);
  static SequencePtr NewSequence();

  // Kills the running tweens on `target` (not its children), completing them when asked; returns how many.
  static int KillAll(SceneObject* target, bool complete = false);
  static int KillAll();  // everything, nothing completes
  static bool IsTweening(SceneObject* target);
  static int ActiveCount();
  // Moves every running tween on; the animation module calls it once a frame.
  static void UpdateAll(float dt, float unscaledDt);

  TweenPtr SetEase(Ease e);  // OutQuad unless set
  TweenPtr SetDelay(float seconds);
  // loops: how many passes in all (-1: forever); Yoyo runs every second pass backwards.
  TweenPtr SetLoops(int loops, LoopType type = LoopType::Restart);
  TweenPtr SetUpdate(bool unscaledTime);
  // Ties the tween to an object: it dies with it, and KillAll(object) reaches it.
  TweenPtr SetTarget(SceneObject* o);
  TweenPtr OnStart(std::function<void()> fn);
  TweenPtr OnUpdate(std::function<void()> fn);
  TweenPtr OnComplete(std::function<void()> fn);  // once, at the end of the last pass (or Kill(true))

  // Stops it where it stands; complete: jumps to the end first, running OnComplete.
  void Kill(bool complete = false);
  void Complete() { Kill(true); }
  void Pause() { m_paused = true; }
  void Play() { m_paused = false; }
  bool IsActive() const { return !m_killed; }
  bool IsPlaying() const { return !m_killed && !m_paused; }
  bool IsComplete() const { return m_completed; }
  float Duration() const { return m_duration; }  // one pass
  float Delay() const { return m_delay; }
  // Delay plus every pass; a very large number for endless loops.
  float TotalDuration() const;
  float Elapsed() const { return m_elapsed; }  // since the tween was started, delay included
  SceneObject* Target() const { return m_target.Get(); }
  bool TargetAlive() const;

 protected:
  explicit Tween(float duration) : m_duration(duration) {}
  virtual void Begin() {}             // takes the start value
  virtual void Apply(float /*eased*/) {}  // eased progress of a pass, 0..1 (beyond for overshooting eases)
  // Puts the pose at progress p (0..1, direction already applied) of pass `loop`.
  virtual void Render(float p, int loop, bool backward);
  // Moves to `t` seconds since the start (delay included); earlier than before is allowed (sequences).
  void Goto(float t);
  // The tweens inside this one (a sequence's).
  virtual void CollectChildren(std::vector<TweenPtr>& out) const;
  void TieTo(const Ref<Component>& owner, bool hasOwner);
  static TweenPtr Track(TweenPtr t);

  friend class Sequence;
  float m_duration;
  float m_delay = 0;
  int m_loops = 1;
  LoopType m_loopType = LoopType::Restart;
  Ease m_ease = Ease::OutQuad;
  bool m_unscaled = false;
  bool m_paused = false;
  bool m_started = false;
  bool m_completed = false;
  bool m_killed = false;
  bool m_inSequence = false;
  float m_elapsed = 0;
  Ref<SceneObject> m_target;
  bool m_hasTarget = false;
  Ref<Component> m_owner;
  bool m_hasOwner = false;
  std::function<void()> m_onStart, m_onUpdate, m_onComplete;
};
