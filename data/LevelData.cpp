/*
 * Builds the asset paths of a level row and cuts the short name out of its authoring path.
 */
#include "data/LevelData.h"

#include "platform/Format.h"

namespace {
std::string Trim(const std::string& s) {
  const char* ws = " \t\r\n\f\v";
  size_t b = s.find_first_not_of(ws);
  // Blank text leaves b at npos, and substr would throw on it.
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(ws);
  return s.substr(b, e - b + 1);
}
}  // namespace

std::string LevelData::GetLevelRefResPath(const std::string& abc) const {
  return Format("Level/{0}_LevelRef_{1}", abc, LevelID);
}

std::string LevelData::GetLevelRefPath(const std::string& abc) const {
  return Format("Assets/Game/Resources/Level/{0}_LevelRef_{1}.asset", abc, LevelID);
}

std::string LevelData::GetBaseName() const {
  std::string name = Trim(Name);
  size_t slash = name.rfind('/');
  // Trimmed again, since blanks right after the slash were inside the name before.
  return slash == std::string::npos ? name : Trim(name.substr(slash + 1));
}
