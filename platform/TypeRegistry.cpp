/*
 * Looks up component types by name or by an object's C++ type, and converts vectors, colours and
 * object references to and from the JSON used for fields. Malformed JSON values throw
 * std::runtime_error with a text saying what was expected.
 */
#include "platform/TypeRegistry.h"

#include <algorithm>
#include <stdexcept>

std::unordered_map<std::string, ComponentType>& TypeRegistry::Types() {
  static std::unordered_map<std::string, ComponentType> types;
  return types;
}
std::unordered_map<std::type_index, ComponentType*>& TypeRegistry::ByType() {
  // The pointers can lead into Types(), since an unordered_map keeps its elements in place when it
  // grows; erasing an entry there would leave one dangling.
  static std::unordered_map<std::type_index, ComponentType*> byType;
  return byType;
}

const ComponentType* TypeRegistry::Find(const std::string& name) {
  auto it = Types().find(name);
  return it == Types().end() ? nullptr : &it->second;
}

const ComponentType* TypeRegistry::Of(const Component& c) {
  auto it = ByType().find(typeid(c));
  return it == ByType().end() ? nullptr : it->second;
}

std::vector<std::string> TypeRegistry::Names() {
  std::vector<std::string> out;
  for (auto& [n, t] : Types()) out.push_back(n);
  // Hash order is unspecified, so sorting makes the list repeatable.
  std::sort(out.begin(), out.end());
  return out;
}

namespace FieldJson {
namespace {
// A short array is filled up with `def`, but an element that is present must be a number.
float At(const nlohmann::json& j, size_t i, float def) {
  if (!j.is_array()) throw std::runtime_error("expected an array of numbers");
  if (i >= j.size()) return def;
  if (!j[i].is_number()) throw std::runtime_error("expected a number at index " + std::to_string(i));
  return j[i].get<float>();
}
}  // namespace

nlohmann::json FromVec2(Vec2 v) { return {v.x, v.y}; }
Vec2 ToVec2(const nlohmann::json& j) { return {At(j, 0, 0), At(j, 1, 0)}; }
nlohmann::json FromVec3(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 ToVec3(const nlohmann::json& j) { return {At(j, 0, 0), At(j, 1, 0), At(j, 2, 0)}; }
nlohmann::json FromColor(Color c) { return {c.r, c.g, c.b, c.a}; }

Color ToColor(const nlohmann::json& j) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if (!s.empty() && s[0] == '#') s = s.substr(1);
    // Hex digits only: stoul alone would take a sign, spaces or "0x" and stop at the first other letter.
    if ((s.size() != 6 && s.size() != 8) || s.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
      throw std::runtime_error("a colour text is #RRGGBB or #RRGGBBAA, not " + j.dump());
    unsigned long v = std::stoul(s, nullptr, 16);
    if (s.size() == 6) return Color::Hex(unsigned(v));
    // The last two digits are alpha: "FF000080" gives the colour FF0000 and 128 / 255, about 0.5.
    return Color::Hex(unsigned(v >> 8), float(v & 255) / 255.0f);
  }
  // Missing channels are 1, so [0, 0, 0] is opaque black.
  return {At(j, 0, 1), At(j, 1, 1), At(j, 2, 1), At(j, 3, 1)};
}

std::string RefPath(const SceneObject* o) { return o ? "/" + o->Path() : ""; }
}  // namespace FieldJson
