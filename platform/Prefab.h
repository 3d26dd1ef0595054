// Templates: object trees described as data, and copies of live objects.
//
// Template data (JSON, under Resources/, e.g. "Prefabs/Popup"):
//   {"name": "Popup", "active": true, "layer": 5, "position": [0, 0, 0], "rotation": 0, "scale": [1, 1, 1],
//    "components": [{"type": "Image", "enabled": true, "color": [1, 1, 1, 1]}],
//    "children": [ ...same form... ]}
// A reference field holds a path relative to the template root ("Panel/Ok", "." for the root itself),
// or an absolute scene path starting with "/".
#pragma once
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/SceneObject.h"

class Prefab {
 public:
  // A template loaded from Resources by path, kept for the whole run (outside the scene). Throws
  // ResourceLoadError with a one-line message naming the file and the place.
  static SceneObject* Load(const std::string& resourcePath);
  static std::unique_ptr<SceneObject> FromJson(const nlohmann::json& data, const std::string& source);
  // Keeps a template made in code for the whole run; returns it.
  static SceneObject* Keep(std::unique_ptr<SceneObject> templ);

  // A detached copy of `source` and its subtree; references inside the copied tree point at the copies,
  // references outside it are kept.
  static std::unique_ptr<SceneObject> Copy(const SceneObject& source);
  // A copy put into the scene under `parent` (a root when null), keeping the local placement. Every
  // component of the copy is created inside this call.
  static SceneObject* Instantiate(const SceneObject& source, SceneObject* parent = nullptr);
  static void ClearCache();
};
