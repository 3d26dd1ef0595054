// The layer collision matrix (32 x 32, symmetric) and the layer names, project data loaded from
// Resources/Physics/layers.json:
//   {"names": {"0": "Default", "4": "Water"},
//    "ignore": [["Water", "ExtinguishedHouse"], [3, 3]]}   // pairs of layers (names or numbers) that pass through
// Without the file every layer collides with every layer.
#pragma once
#include <string>

#include <nlohmann/json.hpp>

class PhysicsLayers {
 public:
  static constexpr int kCount = 32;

  static bool Collide(int a, int b);
  // Only the table; PhysicsWorld re-filters live contacts (use Physics2D::SetLayerCollision).
  static void SetCollide(int a, int b, bool collide);

  static int NameToLayer(const std::string& name);  // -1 when no layer has that name
  static std::string LayerName(int layer);          // empty when unnamed

  // Everything collides, no names.
  static void Reset();
  // Reset, then the file when it exists; a broken file is logged and leaves the reset table.
  static void LoadFromResources();
  // Throws std::runtime_error naming `source` on a bad entry.
  static void Load(const nlohmann::json& data, const std::string& source);
};
