// A level table: the rows of one A/B group in play order. Row i serves the level numbers n with
// (n - 1) mod (row count) = i.
//
// Stored as JSON under Resources/Table/:
//   {"LevelDatas": [{"LevelID": 1, "Name": "Levels/1", "Guide": 0, "Help": true, "Key": false,
//                    "Bonus": false, "SkinReward": false}, ...]}
// Every field of a row is required with its type, and a table has at least one row, so a mistake in the
// data shows up as one line naming the file, the row and the field instead of a level that plays wrong.
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/LevelData.h"

class LevelTable_LevelDatas {
 public:
  std::vector<LevelData> LevelDatas;

  // The table at a resource path ("Table/LevelTable_LevelDatas_a"). Throws ResourceLoadError.
  static LevelTable_LevelDatas Load(const std::string& resourcePath);
  // The same from parsed data; `source` names the file in errors. Throws ResourceLoadError.
  static LevelTable_LevelDatas FromJson(const nlohmann::json& doc, const std::string& source);

  int Count() const { return int(LevelDatas.size()); }
  // The row of a 1-based level number, wrapping past the end; -1 for an empty table. Level numbers
  // below 1 (a store edited by hand) wrap the same way instead of indexing before the first row.
  int RowIndexOf(int levelNum) const;
};
