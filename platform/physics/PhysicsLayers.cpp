/*
 * Holds a bit matrix of which layers collide, together with the layer names, in one table shared
 * by the whole program. Lookups and edits check the layer range first, so an invalid layer
 * collides with nothing and changes nothing. Load reads JSON into a separate table, names before
 * ignore pairs because the pairs may use those names.
 */
#include "platform/physics/PhysicsLayers.h"

#include <array>
#include <stdexcept>

#include "platform/Log.h"
#include "platform/Resources.h"

namespace {
struct Table {
  std::array<uint32_t, PhysicsLayers::kCount> collides;  // row a: bit b
  std::array<std::string, PhysicsLayers::kCount> names;
  Table() { Clear(); }
  void Clear() {
    collides.fill(0xffffffffu);
    names.fill("");
  }
};
// Built on first use, so it is ready even for a call made during static initialisation.
Table& T() {
  static Table t;
  return t;
}
bool Valid(int layer) { return layer >= 0 && layer < PhysicsLayers::kCount; }
}  // namespace

bool PhysicsLayers::Collide(int a, int b) {
  if (!Valid(a) || !Valid(b)) return false;
  return (T().collides[size_t(a)] >> b) & 1u;
}

void PhysicsLayers::SetCollide(int a, int b, bool collide) {
  if (!Valid(a) || !Valid(b)) return;
  // Collide reads only row a, so both rows must be written to keep the matrix symmetric: clearing
  // 3 and 5 drops bit 5 of row 3 and bit 3 of row 5.
  auto set = [&](int row, int bit) {
    uint32_t& r = T().collides[size_t(row)];
    r = collide ? (r | (1u << bit)) : (r & ~(1u << bit));
  };
  set(a, b);
  set(b, a);
}

int PhysicsLayers::NameToLayer(const std::string& name) {
  if (name.empty()) return -1;
  for (int i = 0; i < kCount; i++)
    if (T().names[size_t(i)] == name) return i;
  return -1;
}

std::string PhysicsLayers::LayerName(int layer) { return Valid(layer) ? T().names[size_t(layer)] : ""; }

void PhysicsLayers::Reset() { T().Clear(); }

void PhysicsLayers::Load(const nlohmann::json& data, const std::string& source) {
  if (!data.is_object()) throw std::runtime_error(source + ": expected an object");
  Table t;
  if (data.contains("names")) {
    for (auto& [key, value] : data["names"].items()) {
      int layer = -1;
      // A key that is not a number leaves the layer at -1, so the range check below rejects it
      // along with keys such as "32".
      try {
        layer = std::stoi(key);
      } catch (const std::exception&) {
      }
      if (!Valid(layer) || !value.is_string())
        throw std::runtime_error(source + ": names: \"" + key + "\" is not a layer 0..31 with a name");
      t.names[size_t(layer)] = value.get<std::string>();
    }
  }
  // Names are looked up in the table being built, not the live one, so a pair can use only names
  // from the same data.
  auto layerOf = [&](const nlohmann::json& j) {
    int layer = -1;
    if (j.is_number_integer()) layer = j.get<int>();
    else if (j.is_string())
      for (int i = 0; i < kCount; i++)
        if (t.names[size_t(i)] == j.get<std::string>()) layer = i;
    if (!Valid(layer)) throw std::runtime_error(source + ": ignore: unknown layer " + j.dump());
    return layer;
  };
  if (data.contains("ignore")) {
    for (auto& pair : data["ignore"]) {
      if (!pair.is_array() || pair.size() != 2)
        throw std::runtime_error(source + ": ignore: each entry is a pair of layers, not " + pair.dump());
      int a = layerOf(pair[0]), b = layerOf(pair[1]);
      t.collides[size_t(a)] &= ~(1u << b);
      t.collides[size_t(b)] &= ~(1u << a);
    }
  }
  // Assigned last, so an entry that throws above leaves the live table untouched.
  T() = t;
}

void PhysicsLayers::LoadFromResources() {
  // Resetting first means that a missing or broken file leaves every layer colliding, not the
  // settings of an earlier load.
  Reset();
  const std::string path = "Physics/layers";
  if (!Resources::Exists(path)) return;
  nlohmann::json data;
  ResourceError error;
  if (!Resources::TryLoadJson(path, data, error)) {
    Log::Error(error.message);
    return;
  }
  try {
    Load(data, "Resources/Physics/layers.json");
  } catch (const std::exception& e) {
    Log::Error(e.what());
  }
}
