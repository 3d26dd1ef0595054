/*
 * Owns the root objects and drives the life of their components, from Awake and OnEnable through
 * Start and the updates to OnDisable and OnDestroy. Adopt takes a tree in and Refresh brings each
 * component's callbacks in line with its active state, queueing a Start that RunStarts later
 * delivers. Destroys are queued and carried out by FlushDestroys. Callbacks may change the scene
 * at any moment, so Refresh and the update passes work on collected Refs and check each component
 * again before calling it.
 */
#include "platform/Scene.h"

#include <algorithm>

#include "platform/DelayedCalls.h"
#include "platform/Log.h"
#include "platform/RoutineScheduler.h"

namespace {
// Runs one lifecycle callback; a failing component is logged and does not stop the others.
template <class F>
void Guard(Component* c, const char* what, F&& f) {
  // Catches only exceptions derived from std::exception; anything else passes on to the caller.
  try {
    f();
  } catch (const std::exception& e) {
    Log::Error(std::string(what) + " failed on " + (c->Object() ? c->Object()->Path() : "?") + ": " + e.what());
  }
}
}  // namespace

Scene& Scene::Current() {
  static Scene scene;
  return scene;
}

// The pointers are a snapshot and the scene keeps ownership, so they should not be held across a
// destroy.
std::vector<SceneObject*> Scene::Roots() const {
  std::vector<SceneObject*> out;
  for (auto& r : m_roots) out.push_back(r.get());
  return out;
}

SceneObject* Scene::Find(const std::string& path) const {
  std::string p = path;
  if (!p.empty() && p[0] == '/') p = p.substr(1);
  size_t slash = p.find('/');
  std::string head = p.substr(0, slash);
  // "/UI/Panel/Title" looks for a root named UI and asks it for "Panel/Title". Roots may share a
  // name, so the search moves on when one of them lacks the rest of the path.
  for (auto& r : m_roots)
    if (r->Name() == head) {
      if (slash == std::string::npos) return r.get();
      if (SceneObject* f = r->Find(p.substr(slash + 1))) return f;
    }
  return nullptr;
}

int Scene::ObjectCount() const {
  int n = 0;
  for (auto& r : m_roots) r->Walk(true, [&](const SceneObject&) { n++; });
  return n;
}

SceneObject* Scene::Adopt(std::unique_ptr<SceneObject> tree, SceneObject* parent) {
  SceneObject* raw = tree.get();
  tree->Walk(true, [](const SceneObject& o) { const_cast<SceneObject&>(o).m_detached = false; });
  // A parent outside the scene is not used; the tree then becomes a root of its own.
  if (parent && parent->InScene()) {
    raw->m_parent = parent;
    parent->m_children.push_back(std::move(tree));
  } else {
    raw->m_parent = nullptr;
    raw->m_isRoot = true;
    m_roots.push_back(std::move(tree));
  }
  raw->TouchTransform();
  // Comes last, because Awake and OnEnable may look at the parent, the children or the transform,
  // which must be in place by then.
  Refresh(raw);
  return raw;
}

void Scene::Refresh(SceneObject* root) {
  // While holdCreation is above zero no callbacks run, and the components keep their flags for a
  // later Refresh.
  if (holdCreation > 0 || !root->InScene()) return;
  // Callbacks may change the tree; collect first, then re-check each component as it comes.
  std::vector<Ref<Component>> comps;
  root->Walk(true, [&](const SceneObject& o) {
    for (auto& c : o.m_components) comps.emplace_back(c.get());
  });
  for (auto& ref : comps) {
    Component* c = ref.Get();
    if (!c || c->m_destroyed) continue;
    SceneObject* o = c->m_object;
    bool active = o->InScene() && o->ActiveInHierarchy();
    if (active && !c->m_awoken) {
      // Set before the call, so that a Refresh started from inside Awake does not call it a second
      // time. The enable and start flags follow the same rule.
      c->m_awoken = true;
      Guard(c, "Awake", [&] { c->Awake(); });
      // Awake may have destroyed its own component or switched its object off, so both are looked
      // at again before enabling.
      if (!ref.Get() || c->m_destroyed) continue;
      active = o->InScene() && o->ActiveInHierarchy();
    }
    bool shouldEnable = active && c->m_enabled && c->m_awoken;
    if (shouldEnable && !c->m_enableCalled) {
      c->m_enableCalled = true;
      Guard(c, "OnEnable", [&] { c->OnEnable(); });
      // Start is only queued here. A component disabled and enabled again before its turn can be
      // queued twice; RunStarts skips the second entry through m_started.
      if (!c->m_started) m_pendingStart.emplace_back(c);
    } else if (!shouldEnable && c->m_enableCalled) {
      c->m_enableCalled = false;
      // Sequences end when the object leaves the active hierarchy, not when the component is disabled.
      if (!active) RoutineScheduler::StopAll(c);
      Guard(c, "OnDisable", [&] { c->OnDisable(); });
    } else if (!active) {
      // Reached when OnEnable is not in effect, as with a disabled component. Its sequences
      // outlive the disabling, so they are ended here once the object goes inactive.
      RoutineScheduler::StopAll(c);
    }
  }
}

// Collects first and calls afterwards, so objects added by f are not visited in this pass and
// those destroyed or disabled by it are skipped.
template <class F>
void Scene::ForEachComponent(F&& f) {
  std::vector<Ref<Component>> comps;
  for (auto& r : m_roots)
    r->Walk(false, [&](const SceneObject& o) {
      for (auto& c : o.m_components)
        if (c->m_enabled && c->m_enableCalled) comps.emplace_back(c.get());
    });
  for (auto& ref : comps) {
    Component* c = ref.Get();
    if (c && c->IsActiveAndEnabled() && c->m_enableCalled) f(c);
  }
}

void Scene::RunStarts() {
  // Starts queued while starting run in this same pass: a component always starts before its first update.
  for (size_t i = 0; i < m_pendingStart.size(); i++) {
    Component* c = m_pendingStart[i].Get();
    if (!c || c->m_started || !c->IsActiveAndEnabled()) continue;
    c->m_started = true;
    Guard(c, "Start", [&] { c->Start(); });
  }
  // Those not started (disabled before their turn) wait for their next enable.
  m_pendingStart.erase(std::remove_if(m_pendingStart.begin(), m_pendingStart.end(),
                                      [](auto& r) { return !r.Get() || r->m_started || !r->m_enableCalled; }),
                       m_pendingStart.end());
}

void Scene::RunFixedUpdates() {
  ForEachComponent([](Component* c) {
    // A component enabled but not yet started is skipped, so FixedUpdate does not run ahead of
    // Start.
    if (c->m_started) Guard(c, "FixedUpdate", [&] { c->FixedUpdate(); });
  });
}

void Scene::RunUpdates() {
  ForEachComponent([&](Component* c) {
    if (!c->m_started) return;  // created during this pass: starts first, in the next frame
    Guard(c, "Update", [&] { c->Update(); });
  });
}

void Scene::RunLateUpdates() {
  ForEachComponent([](Component* c) {
    if (c->m_started) Guard(c, "LateUpdate", [&] { c->LateUpdate(); });
  });
}

// The queues hold Refs, so a target queued twice, or freed together with its parent, reads as
// empty when its turn comes.
void Scene::QueueDestroy(SceneObject* o) { m_destroyObjects.emplace_back(o); }
void Scene::QueueDestroy(Component* c) { m_destroyComponents.emplace_back(c); }

// OnDisable and OnDestroy are called only if OnEnable and Awake were, so a component that never
// woke goes without callbacks.
void Scene::DestroyNow(Component* c) {
  SceneObject* o = c->m_object;
  if (c->m_enableCalled) {
    c->m_enableCalled = false;
    Guard(c, "OnDisable", [&] { c->OnDisable(); });
  }
  if (c->m_awoken) Guard(c, "OnDestroy", [&] { c->OnDestroy(); });
  c->m_destroyed = true;
  // After the callbacks, so that sequences and delayed calls started by OnDisable or OnDestroy are
  // dropped too.
  RoutineScheduler::StopAll(c);
  DelayedCalls::CancelAll(c);
  c->m_life.End();
  auto& list = o->m_components;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
  // Erasing frees the component, so c must not be used after this line.
  if (it != list.end()) list.erase(it);
}

void Scene::DestroyNow(SceneObject* o) {
  // Disabled first, then destroyed, for the object and all its descendants.
  std::vector<Component*> comps;
  o->Walk(true, [&](const SceneObject& n) {
    for (auto& c : n.m_components) comps.push_back(c.get());
  });
  for (Component* c : comps)
    if (c->m_enableCalled) {
      c->m_enableCalled = false;
      Guard(c, "OnDisable", [&] { c->OnDisable(); });
    }
  for (Component* c : comps) {
    if (c->m_awoken && !c->m_destroyed) Guard(c, "OnDestroy", [&] { c->OnDestroy(); });
    c->m_destroyed = true;
    RoutineScheduler::StopAll(c);
    DelayedCalls::CancelAll(c);
  }
  // The tokens end only after every OnDestroy in the subtree has run, so those callbacks can still
  // reach each other's objects through a Ref.
  o->Walk(true, [](const SceneObject& n) {
    const_cast<SceneObject&>(n).m_life.End();
    for (auto& c : n.m_components) c->m_life.End();
  });
  auto owned = o->DetachFromParent();
  // `owned` frees the subtree here.
}

void Scene::FlushDestroys() {
  // Destroys requested by OnDestroy callbacks are taken in the same flush.
  for (int round = 0; round < 8 && (!m_destroyObjects.empty() || !m_destroyComponents.empty()); round++) {
    // Moved out so that callbacks can queue more without disturbing the loop. The clear puts the
    // moved-from list into a known empty state.
    auto comps = std::move(m_destroyComponents);
    m_destroyComponents.clear();
    for (auto& r : comps)
      if (Component* c = r.Get(); c && !c->m_destroyed) DestroyNow(c);
    // Taken after the components are done, so objects queued by their callbacks go in the same
    // round. Whatever is still queued after eight rounds stays for the next flush, which keeps
    // callbacks that go on queueing destroys from looping for ever.
    auto objs = std::move(m_destroyObjects);
    m_destroyObjects.clear();
    for (auto& r : objs)
      if (SceneObject* o = r.Get()) DestroyNow(o);
  }
}

// Objects that survive a scene load stay, along with their components and sequences.
void Scene::Unload() {
  for (auto& r : m_roots)
    if (!r->SurvivesSceneLoad()) SceneObject::Destroy(r.get());
  FlushDestroys();
}

void Scene::Clear() {
  for (auto& r : m_roots) SceneObject::Destroy(r.get());
  FlushDestroys();
  // Frees any root still left after the flush, without further callbacks. The pending starts,
  // sequences and delayed calls are dropped afterwards, so that nothing carries over into the next
  // use of the scene.
  m_roots.clear();
  m_pendingStart.clear();
  RoutineScheduler::Clear();
  DelayedCalls::Clear();
}
