// One row of the car-skin table (Resources/Table/skin.0.json).
#pragma once
#include <string>

#include <nlohmann/json.hpp>

class SceneObject;

class CarSkinInfo {
 public:
  int SkinId = 0;
  std::string Prefab;  // the car's template under "cars/"
  std::string Path;    // carried from the table, not interpreted
  std::string Icon;    // the icon sprite
  bool Invaild = false;  // carried from the table, not interpreted
  bool IsUnlock = false;

  void Init() {}
  // The icon sprite's name, for an image or sprite renderer (sprites are found by name).
  std::string GetIconprite() const;
  // The car template "cars/<Prefab>"; null (logged) when it cannot be loaded.
  SceneObject* GetPrefab() const;

  // A row from a table object: keys match the field names without regard to case, missing keys keep
  // the defaults, other keys are ignored. A value of the wrong kind is logged and keeps the default.
  static CarSkinInfo FromJson(const nlohmann::json& row, const std::string& whereForErrors);
};
