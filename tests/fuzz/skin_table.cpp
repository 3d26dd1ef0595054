// The car-skin table (Resources/Table/skin.0.json) as the skin catalogue loads it at start: any file
// gives a catalogue (rows of the wrong kind are logged), never a crash.
#include <filesystem>
#include <fstream>

#include "FuzzInput.h"
#include "economy/SkinManager.h"
#include "platform/PrefStore.h"
#include "platform/Resources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    fuzz::QuietLog();
    PrefStore::OpenInMemory();
    Resources::SetRoot(fuzz::ScratchDir());
    std::filesystem::create_directories(fuzz::ScratchDir() + "/Table");
    return true;
  }();
  (void)ready;
  fuzz::QuietLog();
  std::ofstream(fuzz::ScratchDir() + "/" + SkinManager::kTablePath, std::ios::binary | std::ios::trunc)
      << fuzz::Text(data, size);
  PrefStore::DeleteAll();
  Singleton<SkinManager>::Create();
  SkinManager& skins = *Singleton<SkinManager>::Instance();
  skins.Init();
  if (!skins.SkinList.empty() && !skins.SkinList[0].IsUnlock) fuzz::Broken();
  skins.GetCurrSkinInfo();
  if (CarSkinInfo* row = skins.GetRandVideoRewardSkin()) skins.UnlockSkin(row->SkinId);
  Singleton<SkinManager>::Destroy();
  return 0;
}
