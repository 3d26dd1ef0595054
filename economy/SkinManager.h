// The skin catalogue: the car-skin table, which cars the player owns, the selected car and the house skin
// in use. Reached through Game::SkinManager(); the game controller calls Init() once at start, after the
// profile.
#pragma once
#include <string>
#include <vector>

#include "economy/CarSkinInfo.h"
#include "framework/IntAttrValue.h"
#include "framework/IntListAttrValue.h"
#include "framework/Singleton.h"

class SkinManager {
 public:
  static constexpr const char* kTablePath = "Table/skin.0.json";

  std::vector<CarSkinInfo> SkinList;
  IntAttrValue CurrentSkinId;      // the selected car, at least 1
  IntListAttrValue UnlockedSkin;   // ids of the cars bought, in the order of purchase
  IntAttrValue CurrentHouse;       // index of the house skin in use

  // Loads the house index, the table, the owned cars (row 0 always owned) and the selected car.
  void Init();

  CarSkinInfo* GetSkinInfo(int id);
  CarSkinInfo* GetCurrSkinInfo();
  // Records the purchase (saved at once) and marks the first row with that id as owned.
  void UnlockSkin(int skinId);

  bool HasVideoRewardSkin() const;
  bool HasChestRewardSkin() const;
  // A row not yet owned, picked uniformly; null when every row is owned.
  CarSkinInfo* GetRandVideoRewardSkin();
  CarSkinInfo* GetRandChestRewardSkin();

 private:
  friend class Singleton<SkinManager>;
  SkinManager();
  bool HasUnowned() const;
  CarSkinInfo* PickUnowned();
};
