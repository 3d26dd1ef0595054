// The two art sets of the levels: group B sees the plain fields, groups A and C the fields ending in "O".
// Sprites are named pictures of the renderer. Stored as Resources/Data/ThemeConfig.json with the field
// names below as members; item sprites are {"Name": <the name a level's renderer shows>,
// "Sprite": <the picture to show instead>}.
#pragma once
#include <map>
#include <string>
#include <vector>

// One replacement picture of an art set, known by the name a level's renderer shows.
struct ThemeSprite {
  std::string Name;
  std::string Sprite;
};

class ThemeConfig {
 public:
  std::vector<std::string> BackgroundSprites;  // group B; index 4 is also the bonus background
  std::string BackgroundSpriteO;               // groups A and C
  // Kept in the asset; the houses take their sprites from the skin configuration.
  std::string House, HouseFloat, HouseO, HouseFloatO;
  std::string Rock, Dirt, RockO, DirtO;
  // Materials of the ground. Our ground draws itself with one shader, so these are carried but not applied.
  std::string RockMat, DirtMat, RockMatO, DirtMatO;
  std::vector<ThemeSprite> ItemSprites;
  std::vector<ThemeSprite> ItemSpritesO;
  std::map<std::string, std::string> ItemSpritesDict;   // ItemSprites by name, filled by Init()
  std::map<std::string, std::string> ItemSpritesDictO;  // ItemSpritesO by name, filled by Init()

  // Fills the two maps; a later sprite of the same name replaces an earlier one.
  void Init();

  // The background of a level for a group: B cycles through five-level blocks and takes index 4 on a
  // bonus row; A and C always show BackgroundSpriteO. Empty when B's list is empty.
  std::string BackgroundFor(bool groupB, int levelNum, bool bonus) const;

  // Throws ResourceLoadError naming the file and the field.
  static ThemeConfig Load(const std::string& resourcePath = "Data/ThemeConfig");
};
