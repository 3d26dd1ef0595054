// A node of the scene: name, active flag, layer, transform, ordered children and components.
#pragma once
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

class SceneObject {
 public:
  // A new object in the scene (under `parent`, or as a root). Objects made outside the scene (templates)
  // come from CreateDetached and see no lifecycle until a copy of them enters the scene.
  static SceneObject* Create(const std::string& name, SceneObject* parent = nullptr);
  static std::unique_ptr<SceneObject> CreateDetached(const std::string& name);
  ~SceneObject();

  const std::string& Name() const { return m_name; }
  void SetName(const std::string& n) { m_name = n; }
  std::string Path() const;  // "Root/Child/Leaf"

  bool ActiveSelf() const { return m_active; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);
  bool InScene() const;

  int Layer() const { return m_layer; }
  void SetLayer(int layer);  // 0..31

  // Hierarchy
  SceneObject* Parent() const { return m_parent; }
  // keepWorld: keep the world placement (true) or the local one (false).
  void SetParent(SceneObject* parent, bool keepWorld = true);
  int ChildCount() const { return int(m_children.size()); }
  SceneObject* Child(int i) const { return m_children[size_t(i)].get(); }
  std::vector<SceneObject*> Children() const;
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  SceneObject* Find(const std::string& path) const;  // a relative path of child names, "a/b"
  // Building a template: hands a detached tree to this detached object as its last child.
  SceneObject* AppendDetachedChild(std::unique_ptr<SceneObject> child);
  bool IsDescendantOf(const SceneObject* ancestor) const;

  // Transform: 2D rotation in degrees about z; z of the position orders nothing but is kept.
  Vec3 LocalPosition() const { return m_localPosition; }
  void SetLocalPosition(Vec3 p);
  float LocalRotation() const { return m_localRotation; }
  void SetLocalRotation(float degrees);
  Vec3 LocalScale() const { return m_localScale; }
  void SetLocalScale(Vec3 s);
  Vec3 Position() const;
  void SetPosition(Vec3 p);
  float Rotation() const;
  void SetRotation(float degrees);
  Vec3 LossyScale() const;
  Vec2 TransformPoint(Vec2 local) const;
  Vec2 InverseTransformPoint(Vec2 world) const;
  Vec2 TransformDirection(Vec2 local) const;  // rotation only
  // Bumps whenever this object's or an ancestor's placement changes (physics and renderers sync on it).
  uint64_t TransformVersion() const;

  // Components
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  Component* AddComponent(std::unique_ptr<Component> c) { return Attach(std::move(c)); }
  template <class T>
  T* GetComponent() const {
    for (auto& c : m_components)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->m_destroyed) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : m_components)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->m_destroyed) out.push_back(t);
    return out;
  }
  // This object and all descendants, in scene order; inactive objects only when asked.
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    Walk(includeInactive, [&](const SceneObject& o) {
      for (auto& c : o.m_components)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->m_destroyed) out.push_back(t);
    });
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    auto all = GetComponentsInChildren<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
  }
  // Direct children only (not this object).
  template <class T>
  std::vector<T*> GetComponentsInDirectChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    for (auto& ch : m_children) {
      if (!includeInactive && !ch->ActiveInHierarchy()) continue;
      for (auto& c : ch->m_components)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->m_destroyed) out.push_back(t);
    }
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->m_parent)
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

  // Deferred to the end of the frame: the object still exists, runs and counts until then.
  static void Destroy(SceneObject* o);
  bool DestroyPending() const { return m_destroyPending; }
  // Marks the object to survive scene loads (there is one scene; the mark is kept and reported).
  void SetSurvivesSceneLoad(bool v = true) { m_survivesSceneLoad = v; }
  bool SurvivesSceneLoad() const { return m_survivesSceneLoad; }

  LifeToken& Life() { return m_life; }
  const LifeToken& Life() const { return m_life; }

  // Scene-order walk of this subtree; skips inactive subtrees unless includeInactive.
  template <class F>
  void Walk(bool includeInactive, F&& f) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    WalkFrom(includeInactive, f);
  }

 private:
  friend class Scene;
  friend class Component;
  explicit SceneObject(std::string name) : m_name(std::move(name)) {}
  template <class F>
  void WalkFrom(bool includeInactive, F& f) const {
    f(*this);
    for (auto& ch : m_children)
      if (includeInactive || ch->m_active) ch->WalkFrom(includeInactive, f);
  }
  Component* Attach(std::unique_ptr<Component> c);
  std::unique_ptr<SceneObject> DetachFromParent();
  void TouchTransform();
  void WorldMatrix(float m[6]) const;

  std::string m_name;
  bool m_active = true;
  int m_layer = 0;
  SceneObject* m_parent = nullptr;
  bool m_isRoot = false;     // owned by the scene's root list
  bool m_detached = false;   // a template root outside the scene, or one of its descendants
  std::vector<std::unique_ptr<SceneObject>> m_children;
  std::vector<std::unique_ptr<Component>> m_components;
  Vec3 m_localPosition{};
  float m_localRotation = 0;
  Vec3 m_localScale{1, 1, 1};
  uint64_t m_transformVersion = 1;
  LifeToken m_life;
  bool m_destroyPending = false;
  bool m_survivesSceneLoad = false;
};
