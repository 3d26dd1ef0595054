/*
 * Loads the car-skin table and keeps track of which skins are owned and which is current. Init
 * must run before the queries: it fills SkinList, then copies stored ownership into each row's
 * IsUnlock, the flag that the queries and random picks read.
 */
#include "economy/SkinManager.h"

#include <algorithm>

#include "data/AttrName.h"
#include "framework/RandomTools.h"
#include "platform/Log.h"
#include "platform/Resources.h"

SkinManager::SkinManager()
    : CurrentSkinId(AttrName::CurrentSkinId, 1), UnlockedSkin(AttrName::UnlockedSkin, ""),
      CurrentHouse(AttrName::CurrentHouse, 0) {}

void SkinManager::Init() {
  CurrentHouse.Init();

  SkinList.clear();
  nlohmann::json table;
  ResourceError error;
  if (!Resources::TryLoadJson(kTablePath, table, error)) {
    // No car skins then: the shop shows nothing to buy, everything else goes on.
    Log::Error(error.message);
  } else if (!table.is_array()) {
    Log::Error(std::string("Resources/") + kTablePath + ": the car-skin table is not a list");
  } else {
    for (size_t i = 0; i < table.size(); i++)
      SkinList.push_back(CarSkinInfo::FromJson(table[i], std::string(kTablePath) + " row " + std::to_string(i)));
  }

  UnlockedSkin.Init();
  for (size_t i = 0; i < SkinList.size(); i++) {
    CarSkinInfo& row = SkinList[i];
    row.Init();
    // The first row is owned from the start, whatever was stored.
    if (i == 0 || UnlockedSkin.Contains(row.SkinId)) row.IsUnlock = true;
  }

  CurrentSkinId.Init();
  // A stored id below 1 is raised to 1.
  CurrentSkinId.SetValue(std::max(CurrentSkinId.Value(), 1));
}

// Gives null for an unknown id and the first row for a repeated one. The pointer leads into
// SkinList, so it must not be kept across another Init.
CarSkinInfo* SkinManager::GetSkinInfo(int id) {
  for (auto& row : SkinList)
    if (row.SkinId == id) return &row;
  return nullptr;
}

CarSkinInfo* SkinManager::GetCurrSkinInfo() { return GetSkinInfo(CurrentSkinId.Value()); }

// The stored set and the row's flag change together, so the queries see the skin as owned at once,
// without another Init.
void SkinManager::UnlockSkin(int skinId) {
  UnlockedSkin.Add(skinId);
  if (CarSkinInfo* row = GetSkinInfo(skinId)) row->IsUnlock = true;
}

bool SkinManager::HasUnowned() const {
  return std::any_of(SkinList.begin(), SkinList.end(), [](const CarSkinInfo& r) { return !r.IsUnlock; });
}

bool SkinManager::HasVideoRewardSkin() const { return HasUnowned(); }
bool SkinManager::HasChestRewardSkin() const { return HasUnowned(); }

CarSkinInfo* SkinManager::PickUnowned() {
  std::vector<CarSkinInfo*> unowned;
  for (auto& row : SkinList)
    if (!row.IsUnlock) unowned.push_back(&row);
  // Null tells the caller that nothing is left to give, and the random pick is never asked to
  // choose from an empty list.
  if (unowned.empty()) return nullptr;
  return RandomTools::PickRandomOne(unowned);
}

CarSkinInfo* SkinManager::GetRandVideoRewardSkin() { return PickUnowned(); }
CarSkinInfo* SkinManager::GetRandChestRewardSkin() { return PickUnowned(); }
