// The notifications component: one per run (it survives scene loads). It schedules nothing yet; Test
// reads the last login time the store keeps.
#pragma once
#include <ctime>
#include <optional>
#include <string>

#include "platform/Component.h"

class MobileNotifications : public Component {
 public:
  static constexpr const char* LastLoginTime = "LastLoginTime";
  static constexpr const char* kTimePattern = "%Y-%m-%d %H:%M:%S";  // "yyyy-MM-dd HH:mm:ss"

  static MobileNotifications* Instance();

  void Awake() override;
  void OnDestroy() override;

  // The stored last login time ("now" when none is stored), read with the pattern; empty when the
  // stored text does not fit it.
  static std::optional<std::tm> Test(std::time_t now);
};
