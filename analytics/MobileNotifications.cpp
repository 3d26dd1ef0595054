/*
 * Registers a single notifications component and reads back the stored login time. Test needs no
 * instance: it goes from the clock to text, through the store, and back to a parsed time.
 */
#include "analytics/MobileNotifications.h"

#include <iomanip>
#include <sstream>

#include "framework/ComponentSingleton.h"
#include "platform/Log.h"
#include "platform/PrefStore.h"
#include "platform/SceneObject.h"
#include "platform/TypeRegistry.h"

DOUSE_COMPONENT(MobileNotifications) {}

MobileNotifications* MobileNotifications::Instance() { return ComponentSingleton<MobileNotifications>::Instance(); }

void MobileNotifications::Awake() { ComponentSingleton<MobileNotifications>::Claim(this, true); }

void MobileNotifications::OnDestroy() { ComponentSingleton<MobileNotifications>::Release(this); }

std::optional<std::tm> MobileNotifications::Test(std::time_t now) {
  std::tm local{};
  localtime_r(&now, &local);
  std::ostringstream def;
  // The fallback is written with the pattern used for reading, so a missing entry parses back to
  // the current local time.
  def << std::put_time(&local, kTimePattern);
  std::string text = PrefStore::GetString(LastLoginTime, def.str());
  // Zeroed first, so fields the pattern does not fill hold no garbage.
  std::tm parsed{};
  std::istringstream in(text);
  in >> std::get_time(&parsed, kTimePattern);
  if (in.fail()) {
    // A stored text that is not a time is reported, not thrown: nothing here may stop the game.
    Log::Warning(std::string("prefs: ") + LastLoginTime + ": \"" + text + "\" is not a time like 2024-01-31 23:59:59");
    return std::nullopt;
  }
  return parsed;
}
