// The static locator of the game's services: the profile, the skin catalogue, the level manager and the
// event bus. Each is made on first use through its Singleton holder and then kept for the run.
#pragma once
#include <memory>

class User;
class SkinManager;
class LevelManager;
class EventManager;

class Game {
 public:
  Game() = delete;

  static ::User& User();
  static ::SkinManager& SkinManager();
  static ::LevelManager& LevelManager();
  static ::EventManager& EventManager();

  static bool IsAnalysisInited() { return s_isAnalysisInited; }
  static void SetIsAnalysisInited(bool v) { s_isAnalysisInited = v; }
  static bool IsAdsInited() { return s_isAdsInited; }
  static void SetIsAdsInited(bool v) { s_isAdsInited = v; }
  static bool IsAllModuleInited() { return s_isAnalysisInited && s_isAdsInited; }

  // The profile if it has been made, else null; never makes it.
  static ::User* UserIfCreated() { return user.get(); }
  // Forgets every cached service and the flags, as at the start of a run (tests).
  static void Reset();

 private:
  static inline bool s_isAnalysisInited = false;
  static inline bool s_isAdsInited = false;
  static inline std::shared_ptr<::LevelManager> levelManager;
  static inline std::shared_ptr<::SkinManager> skinManager;
  static inline std::shared_ptr<::User> user;
  static inline std::shared_ptr<::EventManager> eventManager;
};
