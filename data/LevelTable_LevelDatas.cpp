/*
 * Turns a JSON level table into rows, and maps a level number to its row. Load fetches the
 * document and passes it to FromJson, which checks the outer shape first and then each row, field
 * by field. The helpers IntOf and BoolOf go through Member, so a missing field and a wrong type
 * both end in FailTable, which throws. The first mistake therefore ends the load and no partial
 * table is returned.
 */
#include "data/LevelTable_LevelDatas.h"

#include "platform/Format.h"
#include "platform/Resources.h"

namespace {
[[noreturn]] void FailTable(const std::string& source, const std::string& what) {
  throw ResourceLoadError(ResourceError{source + ": " + what});
}

// The result refers into the row, so the document must outlive it.
const nlohmann::json& Member(const nlohmann::json& row, const char* name, const std::string& source, size_t index) {
  auto it = row.find(name);
  if (it == row.end()) FailTable(source, Format("LevelDatas[{0}]: missing \"{1}\"", index, name));
  return *it;
}

int32_t IntOf(const nlohmann::json& row, const char* name, const std::string& source, size_t index) {
  const auto& v = Member(row, name, source, index);
  // A value such as 1.0 is a float to the JSON library and is refused. Reading 64 bits first
  // catches 3000000000 before it is narrowed.
  if (!v.is_number_integer() || v.get<int64_t>() < INT32_MIN || v.get<int64_t>() > INT32_MAX)
    FailTable(source, Format("LevelDatas[{0}]: \"{1}\" is not a 32-bit integer", index, name));
  return v.get<int32_t>();
}

bool BoolOf(const nlohmann::json& row, const char* name, const std::string& source, size_t index) {
  const auto& v = Member(row, name, source, index);
  if (!v.is_boolean()) FailTable(source, Format("LevelDatas[{0}]: \"{1}\" is not true or false", index, name));
  return v.get<bool>();
}
}  // namespace

LevelTable_LevelDatas LevelTable_LevelDatas::Load(const std::string& resourcePath) {
  std::string source = Resources::NameOf(resourcePath);
  nlohmann::json doc = Resources::LoadJson(resourcePath);
  return Resources::Reading(source, [&] { return FromJson(doc, source); });
}

LevelTable_LevelDatas LevelTable_LevelDatas::FromJson(const nlohmann::json& doc, const std::string& source) {
  if (!doc.is_object()) FailTable(source, "a level table is an object with \"LevelDatas\"");
  auto rows = doc.find("LevelDatas");
  if (rows == doc.end() || !rows->is_array()) FailTable(source, "\"LevelDatas\" is not a list of rows");
  if (rows->empty()) FailTable(source, "\"LevelDatas\" has no rows");
  LevelTable_LevelDatas table;
  for (size_t i = 0; i < rows->size(); i++) {
    const auto& row = (*rows)[i];
    if (!row.is_object()) FailTable(source, Format("LevelDatas[{0}]: a row is an object", i));
    // Runs before the fields are read, so a misspelt "Bonsu" is reported by that name and not as a
    // missing "Bonus".
    for (auto it = row.begin(); it != row.end(); ++it) {
      static const char* known[] = {"LevelID", "Name", "Guide", "Help", "Key", "Bonus", "SkinReward"};
      bool ok = false;
      for (auto* k : known) ok |= it.key() == k;
      if (!ok) FailTable(source, Format("LevelDatas[{0}]: unknown field \"{1}\"", i, it.key()));
    }
    LevelData d;
    d.LevelID = IntOf(row, "LevelID", source, i);
    if (d.LevelID < 0) FailTable(source, Format("LevelDatas[{0}]: \"LevelID\" is negative", i));
    const auto& name = Member(row, "Name", source, i);
    if (!name.is_string()) FailTable(source, Format("LevelDatas[{0}]: \"Name\" is not a text", i));
    d.Name = name.get<std::string>();
    d.Guide = IntOf(row, "Guide", source, i);
    d.Help = BoolOf(row, "Help", source, i);
    d.Key = BoolOf(row, "Key", source, i);
    d.Bonus = BoolOf(row, "Bonus", source, i);
    d.SkinReward = BoolOf(row, "SkinReward", source, i);
    table.LevelDatas.push_back(std::move(d));
  }
  return table;
}

int LevelTable_LevelDatas::RowIndexOf(int levelNum) const {
  int n = Count();
  if (n == 0) return -1;
  // The subtraction is done in 64 bits because INT_MIN - 1 overflows an int. With 10 rows, level
  // 11 gives 10 % 10 = 0; level 0 gives -1, as % keeps the sign, and the next line turns it into
  // 9.
  int i = int((int64_t(levelNum) - 1) % n);
  return i < 0 ? i + n : i;
}
