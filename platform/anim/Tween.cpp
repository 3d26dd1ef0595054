/*
 * Creates tweens, advances them and ends them. The factories wrap a getter and a setter in a value
 * tween and register it with Track in one shared running list. UpdateAll passes the frame time to
 * Goto, which works out the pass and progress, then calls Begin, Render and the callbacks in that
 * order. Kill only sets a flag, and UpdateAll takes flagged tweens out of the list after its loop.
 * Tweens placed in a sequence leave the list too and are moved by the sequence through the same
 * Goto.
 */
#include "platform/anim/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/anim/Sequence.h"

namespace {
// The list owns its tweens, which keeps them running without a handle. Being a local static, it is
// built on first use.
std::vector<TweenPtr>& Running() {
  static std::vector<TweenPtr> list;
  return list;
}

constexpr float kEndless = std::numeric_limits<float>::max();

// A tween between two values of one type, read and written through functions.
template <class V>
class ValueTween : public Tween {
 public:
  using Getter = std::function<V()>;
  using Setter = std::function<void(V)>;
  ValueTween(float duration, Getter get, Setter set, V to) : Tween(duration), m_get(std::move(get)), m_set(std::move(set)), m_to(to) {}
  // A fixed start instead of the value found when the tween begins.
  void FixFrom(V from) {
    m_from = from;
    m_fixed = true;
  }

 protected:
  // Goto calls this once, on the first step past the delay. With neither a getter nor a fixed
  // start, m_from keeps its zero value.
  void Begin() override {
    if (!m_fixed && m_get) m_from = m_get();
  }
  // The eased value may leave 0..1 and is not clamped: from 0 to 10 at 1.1 sets 11.
  void Apply(float e) override {
    if (m_set) m_set(Lerp(m_from, m_to, e));
  }

 private:
  static V Lerp(V a, V b, float t) {
    if constexpr (std::is_same_v<V, float>) return a + (b - a) * t;
    else if constexpr (std::is_same_v<V, ::Color>)
      return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    else return a + (b - a) * t;
  }
  Getter m_get;
  Setter m_set;
  V m_to;
  V m_from{};
  bool m_fixed = false;
};

// The tweens made here: a value tween tied to an object or a component.
template <class V>
class TiedTween : public ValueTween<V> {
 public:
  using ValueTween<V>::ValueTween;
  // Must run after make_shared, not in a constructor, because SetTarget calls shared_from_this,
  // which needs an existing shared_ptr.
  void Tie(SceneObject* o, const Ref<Component>& owner, bool hasOwner) {
    if (o) this->SetTarget(o);
    this->TieTo(owner, hasOwner);
  }
};

template <class V>
TweenPtr Make(SceneObject* target, float duration, std::function<V()> get, std::function<void(V)> set, V to) {
  auto t = std::make_shared<TiedTween<V>>(duration, std::move(get), std::move(set), to);
  t->Tie(target, {}, false);
  return t;
}

template <class V>
TweenPtr MakeOn(const AnimAccess<V>& access, float duration, V to) {
  auto t = std::make_shared<TiedTween<V>>(duration, access.Get, access.Set, to);
  Component* c = access.Owner.Get();
  // The component's object becomes the target, so KillAll on that object finds the tween. The
  // owner is tied separately, so losing just the component ends it as well.
  t->Tie(c ? c->Object() : nullptr, access.Owner, access.HasOwner);
  return t;
}

// A tween that only takes time: the target had nothing to drive.
TweenPtr Idle(SceneObject* o, float duration, const char* what) {
  Log::Warning(std::string("Tween::") + what + ": " + (o ? o->Path() : std::string("(null)")) + " has nothing to drive");
  // The full duration is kept, so callbacks and the timing of a surrounding sequence still hold.
  return Make<float>(o, duration, {}, {}, 0.0f);
}
}  // namespace

TweenPtr Tween::Track(TweenPtr t) {
  Running().push_back(t);
  return t;
}

TweenPtr Tween::Move(SceneObject* o, Vec3 to, float duration) {
  // The lambdas hold a plain pointer. Goto checks TargetAlive at the start of a step, before they
  // are used.
  return Track(Make<Vec3>(o, duration, [o] { return o->Position(); }, [o](Vec3 p) { o->SetPosition(p); }, to));
}

TweenPtr Tween::MoveX(SceneObject* o, float x, float duration) {
  // The whole position is read again at each step and only x replaced, so a MoveY on the same
  // object can run alongside.
  return Track(Make<float>(o, duration, [o] { return o->Position().x; },
                           [o](float v) { Vec3 p = o->Position(); p.x = v; o->SetPosition(p); }, x));
}

TweenPtr Tween::MoveY(SceneObject* o, float y, float duration) {
  return Track(Make<float>(o, duration, [o] { return o->Position().y; },
                           [o](float v) { Vec3 p = o->Position(); p.y = v; o->SetPosition(p); }, y));
}

TweenPtr Tween::MoveLocal(SceneObject* o, Vec3 to, float duration) {
  return Track(Make<Vec3>(o, duration, [o] { return o->LocalPosition(); }, [o](Vec3 p) { o->SetLocalPosition(p); }, to));
}

TweenPtr Tween::Scale(SceneObject* o, Vec3 to, float duration) {
  return Track(Make<Vec3>(o, duration, [o] { return o->LocalScale(); }, [o](Vec3 s) { o->SetLocalScale(s); }, to));
}

TweenPtr Tween::Scale(SceneObject* o, float to, float duration) { return Scale(o, Vec3{to, to, to}, duration); }

// Plain interpolation of degrees, not the shortest turn: from 350 to 10 it goes back through 340
// degrees.
TweenPtr Tween::Rotate(SceneObject* o, float degrees, float duration) {
  return Track(Make<float>(o, duration, [o] { return o->Rotation(); }, [o](float r) { o->SetRotation(r); }, degrees));
}

TweenPtr Tween::RotateLocal(SceneObject* o, float degrees, float duration) {
  return Track(Make<float>(o, duration, [o] { return o->LocalRotation(); }, [o](float r) { o->SetLocalRotation(r); }, degrees));
}

TweenPtr Tween::Fade(IAlphaTarget* t, float to, float duration) { return Track(MakeOn(AnimTargets::Of(t), duration, to)); }

TweenPtr Tween::Fade(IColorTarget* t, float to, float duration) {
  return Track(MakeOn(AnimTargets::AlphaOf(t), duration, to));
}

TweenPtr Tween::Fade(SceneObject* o, float to, float duration) {
  // The lookup happens when the tween is made, not when it begins, so a component added during the
  // delay is not picked up.
  auto access = AnimTargets::FindAlpha(o);
  if (!access) return Track(Idle(o, duration, "Fade"));
  return Track(MakeOn(*access, duration, to));
}

TweenPtr Tween::Color(IColorTarget* t, ::Color to, float duration) { return Track(MakeOn(AnimTargets::Of(t), duration, to)); }

TweenPtr Tween::Color(SceneObject* o, ::Color to, float duration) {
  auto access = AnimTargets::FindColor(o);
  if (!access) return Track(Idle(o, duration, "Color"));
  return Track(MakeOn(*access, duration, to));
}

TweenPtr Tween::AnchoredMove(IAnchoredTarget* t, Vec2 to, float duration) {
  return Track(MakeOn(AnimTargets::Of(t), duration, to));
}

TweenPtr Tween::AnchoredMove(SceneObject* o, Vec2 to, float duration) {
  auto access = AnimTargets::FindAnchored(o);
  if (!access) return Track(Idle(o, duration, "AnchoredMove"));
  return Track(MakeOn(*access, duration, to));
}

TweenPtr Tween::AnchoredMove(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 to, float duration) {
  // No object is tied, so KillAll(object) reaches this tween only after SetTarget.
  return Track(Make<Vec2>(nullptr, duration, std::move(get), std::move(set), to));
}

TweenPtr Tween::Value(float from, float to, float duration, std::function<void(float)> onValue) {
  auto t = std::make_shared<TiedTween<float>>(duration, nullptr, std::move(onValue), to);
  t->FixFrom(from);
  return Track(t);
}

TweenPtr Tween::DelayedCall(float seconds, std::function<void()> call) {
  auto t = Make<float>(nullptr, seconds, {}, {}, 0.0f);
  // The call takes the OnComplete slot, so setting OnComplete on the returned handle replaces it.
  // Killing the tween without completing it drops the call.
  t->OnComplete(std::move(call));
  t->SetEase(Ease::Linear);
  return Track(t);
}

SequencePtr Tween::NewSequence() {
  auto s = std::make_shared<Sequence>();
  // Fill the sequence before the next UpdateAll: while empty it has duration 0 and would complete
  // on its first step.
  Track(s);
  return s;
}

TweenPtr Tween::SetEase(Ease e) { m_ease = e; return shared_from_this(); }
TweenPtr Tween::SetDelay(float seconds) { m_delay = std::max(0.0f, seconds); return shared_from_this(); }
TweenPtr Tween::SetLoops(int loops, LoopType type) {
  // Any negative count becomes -1, and 0 becomes a single pass.
  m_loops = loops < 0 ? -1 : std::max(1, loops);
  m_loopType = type;
  return shared_from_this();
}
TweenPtr Tween::SetUpdate(bool unscaledTime) { m_unscaled = unscaledTime; return shared_from_this(); }
TweenPtr Tween::SetTarget(SceneObject* o) {
  m_target = o;
  // Tells a tween that never had a target from one whose target is gone; TargetAlive ends only the
  // latter.
  m_hasTarget = o != nullptr;
  return shared_from_this();
}
TweenPtr Tween::OnStart(std::function<void()> fn) { m_onStart = std::move(fn); return shared_from_this(); }
TweenPtr Tween::OnUpdate(std::function<void()> fn) { m_onUpdate = std::move(fn); return shared_from_this(); }
TweenPtr Tween::OnComplete(std::function<void()> fn) { m_onComplete = std::move(fn); return shared_from_this(); }

void Tween::TieTo(const Ref<Component>& owner, bool hasOwner) {
  m_owner = owner;
  m_hasOwner = hasOwner;
}

bool Tween::TargetAlive() const { return (!m_hasTarget || m_target) && (!m_hasOwner || m_owner); }

float Tween::TotalDuration() const {
  if (m_loops < 0) return kEndless;
  // The delay counts once, not per pass: delay 1, duration 2 and 3 loops make 7.
  return m_delay + m_duration * float(m_loops);
}

void Tween::Render(float p, int /*loop*/, bool /*backward*/) { Apply(Easing::Evaluate(m_ease, p)); }

void Tween::Goto(float t) {
  m_elapsed = t;
  if (!TargetAlive()) {
    m_killed = true;
    return;
  }
  if (t < m_delay) {
    // Only a sequence going back over it gets here after the start: show the start pose again.
    if (m_started) Render(0, 0, false);
    // Cleared so that OnComplete runs again when a sequence replays this tween.
    m_completed = false;
    return;
  }
  if (!m_started) {
    // Set before Begin and the callback, so neither is repeated on later steps.
    m_started = true;
    Begin();
    if (m_onStart) m_onStart();
    if (m_killed) return;
  }
  float local = t - m_delay;
  int loop = 0;
  float pos = 1;
  bool done = false;
  // A zero duration must not reach the division below, so it goes straight to the end of the last
  // pass.
  if (m_duration <= 0) {
    loop = m_loops < 0 ? 0 : m_loops - 1;
    done = true;
  } else if (m_loops >= 0 && local >= m_duration * float(m_loops)) {
    loop = m_loops - 1;
    done = true;
  } else {
    // With duration 2 and local 3.5, passes is 1 and pos is 0.75; under Yoyo that pass runs
    // backwards and renders 0.25.
    double passes = std::floor(double(local) / m_duration);
    // The modulus is even, which preserves the parity Yoyo needs, and it keeps the value within
    // the range of int.
    loop = int(std::fmod(passes, 2.0 * 1024 * 1024));  // only its parity matters past the count
    pos = float((double(local) - passes * m_duration) / m_duration);
  }
  // An even number of Yoyo passes therefore ends on the start value.
  bool backward = m_loopType == LoopType::Yoyo && loop % 2 == 1;
  Render(backward ? 1 - pos : pos, loop, backward);
  if (m_killed) return;
  if (m_onUpdate) m_onUpdate();
  if (!done) {
    m_completed = false;
    return;
  }
  if (!m_completed) {
    m_completed = true;
    if (m_onComplete) m_onComplete();
  }
}

void Tween::Kill(bool complete) {
  if (m_killed) return;
  // A tween already completed, or whose target is gone, is stopped without another step. This also
  // lets OnComplete call Kill(true) without running itself again.
  if (complete && !m_completed && TargetAlive()) {
    if (m_loops < 0) m_loops = 1;  // an endless tween ends on the pose of a full pass
    Goto(TotalDuration());
  }
  m_killed = true;
}

void Tween::CollectChildren(std::vector<TweenPtr>&) const {}

int Tween::KillAll(SceneObject* target, bool complete) {
  if (!target) return 0;
  int count = 0;
  // Works on a copy, because completing a tween may run callbacks that add to the running list.
  std::vector<TweenPtr> pending(Running().begin(), Running().end());
  while (!pending.empty()) {
    TweenPtr t = pending.back();
    pending.pop_back();
    // A child can still be in the running list as well as in its sequence until the next
    // UpdateAll. This test keeps it from being counted twice.
    if (!t->IsActive()) continue;
    if (t->Target() == target) {
      t->Kill(complete);
      count++;
    } else {
      // Only sequences that do not match are searched. A matching one is killed whole and counts
      // as one.
      t->CollectChildren(pending);
    }
  }
  return count;
}

int Tween::KillAll() {
  int count = 0;
  // Emptied before the kills. Children of a sequence are not killed one by one: they stop because
  // nothing moves them any more.
  auto running = std::move(Running());
  Running().clear();
  for (auto& t : running)
    if (t->IsActive() && !t->m_inSequence) {
      t->Kill(false);
      count++;
    }
  return count;
}

bool Tween::IsTweening(SceneObject* target) {
  if (!target) return false;
  std::vector<TweenPtr> pending(Running().begin(), Running().end());
  while (!pending.empty()) {
    TweenPtr t = pending.back();
    pending.pop_back();
    if (!t->IsActive()) continue;
    if (t->Target() == target) return true;
    t->CollectChildren(pending);
  }
  return false;
}

int Tween::ActiveCount() {
  int n = 0;
  // Paused tweens count, and a sequence counts as one whatever it holds.
  for (auto& t : Running())
    if (t->IsActive() && !t->m_inSequence) n++;
  return n;
}

void Tween::UpdateAll(float dt, float unscaledDt) {
  // Tweens made by callbacks during this pass start moving on the next one.
  std::vector<TweenPtr> snapshot = Running();
  for (auto& t : snapshot) {
    if (t->m_killed || t->m_inSequence || t->m_paused) continue;
    t->Goto(t->m_elapsed + (t->m_unscaled ? unscaledDt : dt));
    // Only tweens run from this list are retired on completion. Those in a sequence stay usable
    // for its next pass.
    if (t->m_completed) t->m_killed = true;
  }
  auto& list = Running();
  list.erase(std::remove_if(list.begin(), list.end(), [](const TweenPtr& t) { return t->m_killed || t->m_inSequence; }),
             list.end());
}
