/*
 * Passes a named clip event to the object's receiver components and then to the matching
 * subscriptions, which sit in one process-wide list. Subscriptions whose object or owner has gone
 * are skipped when an event is raised and swept out at the next Subscribe.
 */
#include "platform/anim/AnimEvents.h"

#include <algorithm>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "platform/anim/AnimationEventReceiver.h"

namespace {
struct Subscription {
  int id;
  Ref<SceneObject> animated;
  std::string name;
  std::function<void()> fn;
  Ref<Component> owner;
  // Tells "no owner was given" from "the owner has been destroyed", as the Ref reads empty in both
  // cases.
  bool hasOwner;
  bool Alive() const { return animated && (!hasOwner || owner); }
};

std::vector<Subscription>& Subs() {
  static std::vector<Subscription> subs;
  return subs;
}
int g_nextId = 1;

void Prune() {
  auto& s = Subs();
  s.erase(std::remove_if(s.begin(), s.end(), [](const Subscription& x) { return !x.Alive(); }), s.end());
}
}  // namespace

int AnimEvents::Subscribe(SceneObject* animated, const std::string& name, std::function<void()> fn,
                          Component* owner) {
  Prune();
  int id = g_nextId++;
  Subs().push_back({id, animated, name, std::move(fn), owner, owner != nullptr});
  return id;
}

void AnimEvents::Unsubscribe(int id) {
  auto& s = Subs();
  s.erase(std::remove_if(s.begin(), s.end(), [&](const Subscription& x) { return x.id == id; }), s.end());
}

void AnimEvents::Raise(SceneObject* animated, const std::string& name) {
  if (!animated) return;
  Ref<SceneObject> alive = animated;
  // Handlers may add or remove components and subscriptions; work from copies and re-check lives.
  std::vector<Ref<Component>> receivers;
  for (auto& c : animated->Components())
    if (!c->DestroyPending() && dynamic_cast<AnimationEventReceiver*>(c.get())) receivers.push_back(c.get());
  for (auto& r : receivers)
    if (Component* c = r.Get()) dynamic_cast<AnimationEventReceiver*>(c)->OnAnimationEvent(name);
  // A receiver may have destroyed the object, and then no subscription is called.
  if (!alive) return;
  std::vector<std::pair<int, std::function<void()>>> calls;
  for (auto& s : Subs())
    if (s.Alive() && s.animated.Get() == animated && s.name == name) calls.push_back({s.id, s.fn});
  for (auto& [id, fn] : calls) {
    auto& subs = Subs();
    // Looked up again by id, because an earlier handler may have unsubscribed this one or
    // destroyed its owner. A subscription added during this raise is not in calls and waits for
    // the next event.
    bool still = std::any_of(subs.begin(), subs.end(), [id = id](const Subscription& x) { return x.id == id && x.Alive(); });
    if (still) fn();
  }
}

void AnimEvents::Clear() { Subs().clear(); }
