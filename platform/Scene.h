// The one scene: its root objects, the lifecycle bookkeeping of components and the deferred destroys.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/SceneObject.h"

class Scene {
 public:
  static Scene& Current();

  std::vector<SceneObject*> Roots() const;
  SceneObject* Find(const std::string& path) const;  // "Root/Child", from a root's name
  int ObjectCount() const;                           // live objects, pending destroys included
  // Destroys every root not marked to survive scene loads (at once: a scene load).
  void Unload();
  // Destroys everything, survivors included, at once (shutdown, between tests).
  void Clear();

  // Puts a detached tree into the scene under `parent` (or as a root), keeping its local placement.
  // Every component of the tree is created (and enabled) inside this call, in scene order.
  SceneObject* Adopt(std::unique_ptr<SceneObject> tree, SceneObject* parent);

  // Frame steps used by the engine loop.
  void RunStarts();
  void RunFixedUpdates();
  void RunUpdates();
  void RunLateUpdates();
  void FlushDestroys();

  // Brings the lifecycle of every component under `root` in line with its active and enabled state.
  void Refresh(SceneObject* root);
  void QueueDestroy(SceneObject* o);
  void QueueDestroy(Component* c);

  // While > 0, components added to objects are not created yet (template instantiation sets everything first).
  int holdCreation = 0;

 private:
  friend class SceneObject;
  template <class F>
  void ForEachComponent(F&& f);
  void DestroyNow(SceneObject* o);
  void DestroyNow(Component* c);

  std::vector<std::unique_ptr<SceneObject>> m_roots;
  std::vector<Ref<SceneObject>> m_destroyObjects;
  std::vector<Ref<Component>> m_destroyComponents;
  std::vector<Ref<Component>> m_pendingStart;
};
