// The scalar properties a clip track can drive, by name. Built in:
//   position.x, position.y          local position
//   scale.x, scale.y                local scale
//   rotation                        local rotation, degrees
//   color.r, color.g, color.b, color.a   the object's colour target (AnimTargets::FindColor)
//   alpha                           the subtree alpha, else the colour's alpha (AnimTargets::FindAlpha)
//   anchoredPosition.x, anchoredPosition.y   an interface element's anchored position
//   active                          the object's own active flag (>= 0.5 is on)
// Other systems add theirs: AnimProperty::Register("Light.intensity", get, set).
#pragma once
#include <functional>
#include <optional>
#include <string>

class SceneObject;

struct AnimPropertyBinding {
  std::string Name;
  std::function<std::optional<float>(SceneObject*)> Get;  // nullopt: the object has nothing to drive
  std::function<void(SceneObject*, float)> Set;
};

class AnimProperty {
 public:
  static void Register(const std::string& name, std::function<std::optional<float>(SceneObject*)> get,
                       std::function<void(SceneObject*, float)> set);
  // Stable for the whole run; null when no property has the name.
  static const AnimPropertyBinding* Find(const std::string& name);
};
