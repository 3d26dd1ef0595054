/*
 * Turns one JSON table row into a CarSkinInfo and resolves its car template. FromJson starts from
 * the defaults and overwrites a field only when its value has the right kind, so one bad value
 * costs that field and not the row.
 */
#include "economy/CarSkinInfo.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>

#include "platform/Log.h"
#include "platform/Prefab.h"
#include "platform/Quote.h"
#include "platform/Resources.h"

namespace {
// The lambda takes unsigned char because std::tolower is undefined for negative char values.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

void WrongKind(const nlohmann::json& value, const std::string& key, const std::string& where) {
  Log::Error(where + ": \"" + key + "\" has a value of the wrong kind: " + Quote::Json(value));
}

template <class V>
void Read(const nlohmann::json& value, V& field, const std::string& key, const std::string& where) {
  // get throws before the assignment happens, so a mismatch leaves the field's default in place.
  try {
    field = value.get<V>();
  } catch (const nlohmann::json::exception&) {
    WrongKind(value, key, where);
  }
}

// A whole number that fits an int; a number with a fraction or beyond the range keeps the default.
void Read(const nlohmann::json& value, int& field, const std::string& key, const std::string& where) {
  // Chosen over the template for int fields, since the JSON library's own conversion to int would
  // accept true and cut 3.7 to 3. Here 3.0 gives 3, while 3.7 and 3000000000 are logged. The range
  // is tested before the cast because converting a double outside int's range is undefined.
  double d = value.is_number() ? value.get<double>() : 0.5;
  if (!value.is_number() || !(d >= INT_MIN && d <= INT_MAX) || d != std::floor(d)) return WrongKind(value, key, where);
  field = int(d);
}

}  // namespace

std::string CarSkinInfo::GetIconprite() const { return Icon; }

SceneObject* CarSkinInfo::GetPrefab() const {
  try {
    return Prefab::Load("cars/" + this->Prefab);
  } catch (const ResourceLoadError& e) {
    Log::Error(e.what());
    return nullptr;
  }
}

CarSkinInfo CarSkinInfo::FromJson(const nlohmann::json& row, const std::string& where) {
  CarSkinInfo info;
  if (!row.is_object()) {
    Log::Error(where + ": a row that is not an object: " + Quote::Json(row));
    return info;
  }
  for (auto it = row.begin(); it != row.end(); ++it) {
    // Only the comparison uses the lowered key; errors quote the spelling found in the table.
    const std::string key = Lower(it.key());
    if (key == "skinid") Read(it.value(), info.SkinId, it.key(), where);
    else if (key == "prefab") Read(it.value(), info.Prefab, it.key(), where);
    else if (key == "path") Read(it.value(), info.Path, it.key(), where);
    else if (key == "icon") Read(it.value(), info.Icon, it.key(), where);
    else if (key == "invaild") Read(it.value(), info.Invaild, it.key(), where);
    else if (key == "isunlock") Read(it.value(), info.IsUnlock, it.key(), where);
  }
  return info;
}
