/*
 * Loads the art sets from JSON and picks the background picture of a level. Load checks every
 * field and throws through FailTheme at the first bad one, but it leaves the two lookup maps
 * empty. Init has to be called on the loaded theme before the maps are used.
 */
#include "data/ThemeConfig.h"

#include "platform/Format.h"
#include "platform/Resources.h"

namespace {
[[noreturn]] void FailTheme(const std::string& source, const std::string& what) {
  throw ResourceLoadError(ResourceError{source + ": " + what});
}

std::string Text(const nlohmann::json& doc, const char* name, const std::string& source) {
  auto it = doc.find(name);
  if (it == doc.end()) FailTheme(source, Format("missing \"{0}\"", name));
  if (!it->is_string()) FailTheme(source, Format("\"{0}\" is not a sprite name", name));
  return it->get<std::string>();
}

// Keeps the entries in file order, duplicates included; Init later decides which one of a repeated
// name counts.
std::vector<ThemeSprite> Items(const nlohmann::json& doc, const char* name, const std::string& source) {
  auto it = doc.find(name);
  if (it == doc.end()) FailTheme(source, Format("missing \"{0}\"", name));
  if (!it->is_array()) FailTheme(source, Format("\"{0}\" is not a list", name));
  std::vector<ThemeSprite> out;
  for (size_t i = 0; i < it->size(); i++) {
    const auto& e = (*it)[i];
    // Each contains test comes before its [] because reading a missing key from a const JSON
    // object that way is undefined.
    if (!e.is_object() || !e.contains("Name") || !e["Name"].is_string() || !e.contains("Sprite") ||
        !e["Sprite"].is_string())
      FailTheme(source, Format("{0}[{1}]: an item sprite is {\"Name\": text, \"Sprite\": text}", name, i));
    out.push_back({e["Name"].get<std::string>(), e["Sprite"].get<std::string>()});
  }
  return out;
}
}  // namespace

// Adds to the maps without clearing them, so after a second call a name since removed from the
// lists is still found.
void ThemeConfig::Init() {
  for (auto& s : ItemSprites) ItemSpritesDict[s.Name] = s.Sprite;
  for (auto& s : ItemSpritesO) ItemSpritesDictO[s.Name] = s.Sprite;
}

std::string ThemeConfig::BackgroundFor(bool groupB, int levelNum, bool bonus) const {
  // Tested before the empty list, so the other groups get their picture even when group B has
  // none.
  if (!groupB) return BackgroundSpriteO;
  if (BackgroundSprites.empty()) return "";
  int count = int(BackgroundSprites.size());
  int index;
  // With 6 pictures, level 5 gives 4 / 5 = 0, level 6 gives 1, and level 31 gives 30 / 5 = 6,
  // which wraps to 0. A bonus row skips this count; with 3 pictures its index 4 falls back to 0
  // below.
  if (bonus) {
    index = 4;
  } else {
    // Below 1 (INT_MIN included) there is no level before it to subtract from.
    index = levelNum >= 1 ? ((levelNum - 1) / 5) % count : 0;
  }
  // A short list or a level number below 1 would index outside the list; the first picture is shown.
  if (index < 0 || index >= count) index = 0;
  return BackgroundSprites[size_t(index)];
}

ThemeConfig ThemeConfig::Load(const std::string& resourcePath) {
  nlohmann::json doc = Resources::LoadJson(resourcePath);
  std::string source = Resources::NameOf(resourcePath);
  if (!doc.is_object()) FailTheme(source, "a theme is an object");
  ThemeConfig t;
  auto bg = doc.find("BackgroundSprites");
  if (bg == doc.end() || !bg->is_array()) FailTheme(source, "\"BackgroundSprites\" is not a list of sprite names");
  // An empty list passes here, and BackgroundFor then answers group B with an empty name.
  for (auto& e : *bg) {
    if (!e.is_string()) FailTheme(source, "\"BackgroundSprites\" is not a list of sprite names");
    t.BackgroundSprites.push_back(e.get<std::string>());
  }
  t.BackgroundSpriteO = Text(doc, "BackgroundSpriteO", source);
  t.House = Text(doc, "House", source);
  t.HouseFloat = Text(doc, "HouseFloat", source);
  t.HouseO = Text(doc, "HouseO", source);
  t.HouseFloatO = Text(doc, "HouseFloatO", source);
  t.Rock = Text(doc, "Rock", source);
  t.Dirt = Text(doc, "Dirt", source);
  t.RockO = Text(doc, "RockO", source);
  t.DirtO = Text(doc, "DirtO", source);
  t.RockMat = Text(doc, "RockMat", source);
  t.DirtMat = Text(doc, "DirtMat", source);
  t.RockMatO = Text(doc, "RockMatO", source);
  t.DirtMatO = Text(doc, "DirtMatO", source);
  t.ItemSprites = Items(doc, "ItemSprites", source);
  t.ItemSpritesO = Items(doc, "ItemSpritesO", source);
  return t;
}
