// The shipped level tables as the tests check them: every row of each group's table with the map its
// reference asset names and what that map says of itself (gentle, par, gems, strokes). Read from the
// source tree's Resources; the Resources root must be set (GameFixture does it).
#pragma once
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/LevelRef.h"
#include "data/LevelTable_LevelDatas.h"
#include "platform/Resources.h"

struct ShippedRow {
  int group = 0;    // 0 A, 1 B, 2 C
  int number = 0;   // 1-based place in the table: the level number that plays it from a fresh store
  LevelData data;
  std::string map;  // resource path of the template ("Level/Maps/level_3")
  bool gentle = false, gems = false;
  float par = 0;    // 0: none set
  int strokes = 0;  // hint strokes
  // The map was already played by an earlier row of the same table: a row not yet drawn, standing in.
  bool placeholder = false;
};

inline const char* GroupLetter(int group) { return group == 0 ? "a" : group == 1 ? "b" : "c"; }

inline std::vector<ShippedRow> ShippedTable(int group) {
  const std::string letter = GroupLetter(group);
  auto table = LevelTable_LevelDatas::Load("Table/LevelTable_LevelDatas_" + letter);
  std::vector<ShippedRow> rows;
  std::set<std::string> seen;
  for (const LevelData& d : table.LevelDatas) {
    ShippedRow r;
    r.group = group;
    r.number = int(rows.size()) + 1;
    r.data = d;
    r.map = LevelRef::Load(d.GetLevelRefResPath(letter)).Level;
    r.placeholder = !seen.insert(r.map).second;
    nlohmann::json map = Resources::LoadJson(r.map);
    for (const auto& p : map.value("properties", nlohmann::json::array())) {
      if (p.value("name", "") == "gentle") r.gentle = p.value("value", false);
      if (p.value("name", "") == "par") r.par = p.value("value", 0.0f);
    }
    for (const auto& layer : map.value("layers", nlohmann::json::array()))
      for (const auto& o : layer.value("objects", nlohmann::json::array())) {
        const std::string type = o.value("type", o.value("class", ""));
        r.gems |= type == "Gem";
        r.strokes += type == "Hint";
      }
    rows.push_back(std::move(r));
  }
  return rows;
}
