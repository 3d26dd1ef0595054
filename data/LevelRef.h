// The small asset that points a group's level id at its level template:
// Resources/Level/{letter}_LevelRef_{id}.json holds {"Level": "<resource path of the map>"}.
#pragma once
#include <string>

class LevelRef {
 public:
  std::string Level;  // resource path of the level template ("Level/Maps/level_1")

  // Throws ResourceLoadError naming the file when it is missing or malformed.
  static LevelRef Load(const std::string& resourcePath);
};
