/*
 * Turns JSON descriptions into detached object trees and clones existing trees. Both paths take
 * two passes: first the whole tree of objects and components is made, then the component fields
 * are filled in, because a field may refer to an object that comes later in the tree. A RefContext
 * carries what the second pass needs to resolve references. Finished templates sit in two
 * process-wide stores that own them, while callers hold plain pointers; Instantiate hands a fresh
 * copy to the current scene.
 */
#include "platform/Prefab.h"

#include <map>
#include <stdexcept>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/TypeRegistry.h"

namespace {
std::map<std::string, std::unique_ptr<SceneObject>>& PrefabCache() {
  static std::map<std::string, std::unique_ptr<SceneObject>> cache;
  return cache;
}
// Growing the vector moves only the unique_ptrs, so pointers already handed out by Keep stay
// valid.
std::vector<std::unique_ptr<SceneObject>>& Kept() {
  static std::vector<std::unique_ptr<SceneObject>> kept;
  return kept;
}

// One component whose fields still wait to be set. `data` points into the caller's JSON, so the
// entry must not outlive that document.
struct PendingFields {
  Component* component;
  const ComponentType* type;
  const nlohmann::json* data;
  std::string where;
};

// Builds one object and, by recursion, its children, but sets no component fields; those are
// queued in `pending`, a parent's before its children's. If anything throws, the unique_ptr frees
// the part built so far.
std::unique_ptr<SceneObject> Build(const nlohmann::json& j, const std::string& where, std::vector<PendingFields>& pending) {
  if (!j.is_object()) throw std::runtime_error(where + ": an object must be a JSON object");
  std::string name = j.value("name", "Object");
  std::string here = where + "/" + name;
  auto o = SceneObject::CreateDetached(name);
  o->SetActive(j.value("active", true));
  o->SetLayer(j.value("layer", 0));
  if (j.contains("position")) o->SetLocalPosition(FieldJson::ToVec3(j["position"]));
  o->SetLocalRotation(j.value("rotation", 0.0f));
  if (j.contains("scale")) o->SetLocalScale(FieldJson::ToVec3(j["scale"]));
  if (j.contains("components")) {
    for (auto& cj : j["components"]) {
      std::string typeName = cj.value("type", "");
      const ComponentType* type = TypeRegistry::Find(typeName);
      if (!type || !type->create) throw std::runtime_error(here + ": unknown component type \"" + typeName + "\"");
      Component* c = o->AddComponent(type->create());
      c->SetEnabled(cj.value("enabled", true));
      // `cj` is a reference into the document, so its address is still good when FromJson reads it
      // after Build returns.
      pending.push_back({c, type, &cj, here});
    }
  }
  if (j.contains("children")) {
    for (auto& ch : j["children"]) {
      o->AppendDetachedChild(Build(ch, here, pending));
    }
  }
  return o;
}
}  // namespace

// Only a leading "/" searches the scene. Everything else needs a root and yields null without one.
SceneObject* RefContext::ResolvePath(const std::string& path) const {
  if (!path.empty() && path[0] == '/') return Scene::Current().Find(path);
  if (!root) return nullptr;
  if (path.empty() || path == ".") return root;
  return root->Find(path);
}

std::unique_ptr<SceneObject> Prefab::FromJson(const nlohmann::json& data, const std::string& source) {
  std::vector<PendingFields> pending;
  auto root = Build(data, source, pending);
  RefContext ctx;
  ctx.root = root.get();
  ctx.source = source;
  for (auto& p : pending) {
    for (auto it = p.data->begin(); it != p.data->end(); ++it) {
      // Build has already used these two keys; looking them up as fields would reject valid data.
      if (it.key() == "type" || it.key() == "enabled") continue;
      const FieldInfo* f = p.type->FindField(it.key());
      if (!f) throw std::runtime_error(p.where + ": " + p.type->name + " has no field \"" + it.key() + "\"");
      try {
        f->set(*p.component, it.value(), ctx);
      } catch (const std::exception& e) {
        throw std::runtime_error(p.where + ": " + p.type->name + "." + it.key() + ": " + e.what());
      }
    }
  }
  return root;
}

SceneObject* Prefab::Load(const std::string& path) {
  auto it = PrefabCache().find(path);
  // A repeated path returns the same shared template, so a change made to it shows in every later
  // copy.
  if (it != PrefabCache().end()) return it->second.get();
  nlohmann::json j = Resources::LoadJson(path);
  std::unique_ptr<SceneObject> t;
  try {
    t = FromJson(j, Resources::NameOf(path));
  } catch (const ResourceLoadError&) {
    throw;
  } catch (const std::exception& e) {
    throw ResourceLoadError(ResourceError{e.what()});
  }
  SceneObject* raw = t.get();
  // Stored only once the build has succeeded: a failed load leaves no entry, and the next call
  // tries again.
  PrefabCache()[path] = std::move(t);
  return raw;
}

SceneObject* Prefab::Keep(std::unique_ptr<SceneObject> templ) {
  SceneObject* raw = templ.get();
  Kept().push_back(std::move(templ));
  return raw;
}

std::unique_ptr<SceneObject> Prefab::Copy(const SceneObject& source) {
  RefContext ctx;
  struct Pair { Component* dst; const Component* src; const ComponentType* type; };
  std::vector<Pair> pairs;
  // Held in a std::function so that the lambda can call itself for the children.
  std::function<std::unique_ptr<SceneObject>(const SceneObject&)> clone = [&](const SceneObject& s) {
    auto o = SceneObject::CreateDetached(s.Name());
    o->SetActive(s.ActiveSelf());
    o->SetLayer(s.Layer());
    o->SetLocalPosition(s.LocalPosition());
    o->SetLocalRotation(s.LocalRotation());
    o->SetLocalScale(s.LocalScale());
    o->SetSurvivesSceneLoad(s.SurvivesSceneLoad());
    // Records source to copy, which lets the field pass redirect references that point inside the
    // tree.
    ctx.objects[&s] = o.get();
    for (auto& c : s.Components()) {
      if (c->DestroyPending()) continue;
      const ComponentType* type = TypeRegistry::Of(*c);
      if (!type || !type->create) {
        Log::Error("copy of " + s.Path() + ": a component of an unregistered type is left out");
        continue;
      }
      Component* d = o->AddComponent(type->create());
      d->SetEnabled(c->Enabled());
      ctx.components[c.get()] = d;
      pairs.push_back({d, c.get(), type});
    }
    for (SceneObject* ch : s.Children()) {
      if (ch->DestroyPending()) continue;
      o->AppendDetachedChild(clone(*ch));
    }
    return o;
  };
  auto root = clone(source);
  ctx.root = root.get();
  // Runs after the full clone, when both maps are complete. A field on the root that refers to a
  // grandchild could not be redirected earlier, as that copy would not exist yet.
  for (auto& p : pairs)
    for (auto& f : p.type->fields) f.copy(*p.dst, *p.src, ctx);
  return root;
}

SceneObject* Prefab::Instantiate(const SceneObject& source, SceneObject* parent) {
  return Scene::Current().Adopt(Copy(source), parent);
}

// Destroys the templates, so pointers obtained earlier from Load or Keep must not be used
// afterwards.
void Prefab::ClearCache() {
  PrefabCache().clear();
  Kept().clear();
}
