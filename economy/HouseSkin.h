// House skins: the sprites a burning house wears, one set per skin. Index k of either list is house
// skin k; index 0 is the starter look. HouseSkins serve A/B group B, HouseSkinsO the other groups.
#pragma once
#include <string>
#include <vector>

struct HouseSkin {
  std::string House;     // a house standing on ground
  std::string HouseFly;  // a floating house
  std::string HouseUi;   // the picture of the reward popup
};

class SkinConfig {
 public:
  std::vector<HouseSkin> HouseSkins;
  std::vector<HouseSkin> HouseSkinsO;

  // Resources/Data/SkinConfig.json: {"HouseSkins": [{"House": ..., "HouseFly": ..., "HouseUi": ...}, ...],
  // "HouseSkinsO": [...]}. A missing or unreadable file is logged and gives empty lists.
  static SkinConfig Load(const std::string& path = "Data/SkinConfig");
};
