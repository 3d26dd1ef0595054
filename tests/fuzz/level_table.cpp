// A level table (Resources/Table/LevelTable_LevelDatas_*.json) and a level reference
// (Resources/Level/*_LevelRef_*.json): either loads, or fails with ResourceLoadError.
#include <climits>
#include <fstream>

#include "FuzzInput.h"
#include "data/LevelRef.h"
#include "data/LevelTable_LevelDatas.h"
#include "platform/Resources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  const std::string text = fuzz::Text(data, size);
  try {
    LevelTable_LevelDatas table =
        LevelTable_LevelDatas::FromJson(Resources::ParseJson(text, "Table/LevelTable_LevelDatas_a.json"),
                                        "Table/LevelTable_LevelDatas_a.json");
    for (int n : {INT_MIN, -1, 0, 1, 2, 15, 16, INT_MAX}) {
      const int row = table.RowIndexOf(n);
      if (row < 0 || row >= table.Count()) fuzz::Broken();
    }
  } catch (const ResourceLoadError&) {
  }

  // The same text as a level reference, read from a file as the game does.
  static const bool rooted = (Resources::SetRoot(fuzz::ScratchDir()), true);
  (void)rooted;
  std::ofstream(fuzz::ScratchDir() + "/Ref.json", std::ios::binary | std::ios::trunc) << text;
  try {
    if (LevelRef::Load("Ref").Level.empty()) fuzz::Broken();
  } catch (const ResourceLoadError&) {
  }
  return 0;
}
