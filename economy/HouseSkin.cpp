/*
 * Reads the two house-skin lists from a JSON resource, logging trouble and returning what was read
 * so far.
 */
#include "economy/HouseSkin.h"

#include "platform/Log.h"
#include "platform/Resources.h"

namespace {
std::vector<HouseSkin> ReadList(const nlohmann::json& doc, const char* member, const std::string& path) {
  std::vector<HouseSkin> out;
  auto it = doc.find(member);
  if (it == doc.end() || !it->is_array()) {
    Log::Error(path + ": \"" + member + "\" is not a list of house skins");
    return out;
  }
  // An entry that is not an object still adds a blank skin, so the entries after it keep their
  // index.
  for (const auto& e : *it) {
    HouseSkin s;
    if (e.is_object()) {
      s.House = e.value("House", "");
      s.HouseFly = e.value("HouseFly", "");
      s.HouseUi = e.value("HouseUi", "");
    }
    out.push_back(std::move(s));
  }
  return out;
}
}  // namespace

SkinConfig SkinConfig::Load(const std::string& path) {
  SkinConfig config;
  nlohmann::json doc;
  ResourceError error;
  if (!Resources::TryLoadJson(path, doc, error)) {
    Log::Error(error.message);
    return config;
  }
  if (!doc.is_object()) {
    Log::Error(path + ": the house skins are not an object");
    return config;
  }
  // A member of the wrong type makes value() throw. If that happens in the second list, the first
  // is already assigned and survives.
  try {
    config.HouseSkins = ReadList(doc, "HouseSkins", path);
    config.HouseSkinsO = ReadList(doc, "HouseSkinsO", path);
  } catch (const nlohmann::json::exception& e) {
    Log::Error(path + ": " + e.what());
  }
  return config;
}
