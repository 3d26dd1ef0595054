// The storage keys of the preference store. AttrName holds the key constants; kStorageKeys lists every
// key the game keeps, with its kind, its owner and its default.
#pragma once
#include <string_view>

struct AttrName {
  // The profile.
  static constexpr const char* Keys = "Keys";
  static constexpr const char* Coins = "Coins";
  static constexpr const char* Points = "Points";
  static constexpr const char* SkinRewardToPlayed = "SkinRewardToPlayed";
  static constexpr const char* ChestSkinPassed = "ChestSkinPassed";
  static constexpr const char* UserName = "UserName";
  static constexpr const char* PlayCount = "PlayCount";
  static constexpr const char* NoAds = "NoAds";
  static constexpr const char* IsNeedTutorials = "IsNeedTutorials";
  static constexpr const char* VibratorEnable = "VibratorEnable";
  static constexpr const char* SoundEnable = "SoundEnable";
  static constexpr const char* Score = "Score";
  static constexpr const char* BestScore = "BestScore";
  static constexpr const char* LastSkinRewardLevel = "LastSkinRewardLevel";
  static constexpr const char* LevelNum = "LevelNum";
  // The skin catalogue.
  static constexpr const char* CurrentSkinId = "CurrentSkinId";
  static constexpr const char* UnlockedSkin = "UnlockedSkin";
  static constexpr const char* CurrentHouse = "CurrentHouse";
  // The shop.
  static constexpr const char* Page1BuyCount = "Page1BuyCount";
  static constexpr const char* Page2BuyCount = "Page2BuyCount";
  // The A/B group.
  static constexpr const char* ABLevel = "ABLevel";
  // The put-out-fire power and its guide.
  static constexpr const char* CanPutOutFireCount = "CanPutOutFireCount";
  static constexpr const char* HasDoGuide = "HasDoGuide";
  // Notifications (read only).
  static constexpr const char* LastLoginTime = "LastLoginTime";
  // Declared for features the game does not have; nothing stores them.
  static constexpr const char* HighScore = "HighScore";
  static constexpr const char* HighVersusScore = "HighVersusScore";
  static constexpr const char* VideoCoinChance = "VideoCoinChance";
  static constexpr const char* LastCollectTime = "LastCollectTime";
  static constexpr const char* LastVideoUpdateTime = "LastVideoUpdateTime";
  static constexpr const char* SpeedLevel = "SpeedLevel";
  static constexpr const char* PowerLevel = "PowerLevel";
  static constexpr const char* CoinsLevel = "CoinsLevel";
  static constexpr const char* OfflineLevel = "OfflineLevel";
};

// How a key is kept: integers, switches stored as the integer 1 or 0, texts, and integer lists stored
// as a "|"-joined text.
enum class StoredKind : int { Int = 0, Bool = 1, Text = 2, IntList = 3 };

struct StorageKey {
  std::string_view Key;
  StoredKind Kind;
  std::string_view Owner;
  std::string_view Default;  // as the value reads; "" for an empty text or list
};

inline constexpr StorageKey kStorageKeys[] = {
    {AttrName::Keys, StoredKind::Int, "profile", "0"},
    {AttrName::Coins, StoredKind::Int, "profile", "0"},
    {AttrName::Points, StoredKind::Int, "profile", "0"},
    {AttrName::SkinRewardToPlayed, StoredKind::Int, "profile", "-1"},
    {AttrName::ChestSkinPassed, StoredKind::Int, "profile", "100"},
    {AttrName::UserName, StoredKind::Text, "profile", ""},
    {AttrName::PlayCount, StoredKind::Int, "profile", "0"},
    {AttrName::NoAds, StoredKind::Bool, "profile", "false"},
    {AttrName::IsNeedTutorials, StoredKind::Bool, "profile", "true"},
    {AttrName::VibratorEnable, StoredKind::Bool, "profile", "true"},
    {AttrName::SoundEnable, StoredKind::Bool, "profile", "false"},
    {AttrName::Score, StoredKind::Int, "profile", "0"},
    {AttrName::BestScore, StoredKind::Int, "profile", "0"},
    {AttrName::LastSkinRewardLevel, StoredKind::Int, "profile", "0"},
    {AttrName::LevelNum, StoredKind::Int, "profile", "1"},
    {AttrName::CurrentSkinId, StoredKind::Int, "skin catalogue", "1"},
    {AttrName::UnlockedSkin, StoredKind::IntList, "skin catalogue", ""},
    {AttrName::CurrentHouse, StoredKind::Int, "skin catalogue", "0"},
    {AttrName::Page1BuyCount, StoredKind::Int, "shop", "0"},
    {AttrName::Page2BuyCount, StoredKind::Int, "shop", "0"},
    {AttrName::ABLevel, StoredKind::Int, "A/B group", "drawn at first launch"},
    {AttrName::CanPutOutFireCount, StoredKind::Int, "put-out-fire power", "0"},
    {AttrName::HasDoGuide, StoredKind::Bool, "put-out-fire guide", "false"},
    {AttrName::LastLoginTime, StoredKind::Text, "notifications", ""},
};
// The first fifteen entries are the profile's.
inline constexpr int kProfileKeyCount = 15;
