// One row of a level table: which level template a level number plays and what the level offers.
#pragma once
#include <cstdint>
#include <string>

struct LevelData {
  int32_t LevelID = 0;    // id of the level template; part of the reference asset's path
  std::string Name;       // authoring name, a path of segments separated by "/"
  int32_t Guide = 0;      // kept in the row; nothing reads it
  bool Help = false;      // the level offers the hint button
  bool Key = false;       // kept in the row; nothing reads it
  bool Bonus = false;     // gems stay, the coin reward may follow, group B shows the bonus background
  bool SkinReward = false;  // a win may offer the next house skin

  // "Level/{abc}_LevelRef_{LevelID}": the reference asset the game loads.
  std::string GetLevelRefResPath(const std::string& abc) const;
  // Where the same asset was authored; not used while playing.
  std::string GetLevelRefPath(const std::string& abc) const;
  // The last "/"-separated segment of Name, trimmed ("Levels/ 12 " -> "12"; "a/" -> "").
  std::string GetBaseName() const;
};
