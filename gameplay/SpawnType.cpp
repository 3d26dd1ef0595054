/*
 * Converts spawn types to and from names, using the enum value as the table index.
 */
#include "gameplay/SpawnType.h"

namespace {
// Order must follow the enum: Hold is 2, so "Hold" stands third.
constexpr const char* kNames[] = {"Cut", "Tap", "Hold", "AutoHold", "AutoOnPlay", "Button"};
}

std::optional<SpawnType> SpawnTypeFromName(const std::string& name) {
  for (int i = 0; i < 6; i++)
    if (name == kNames[i]) return SpawnType(i);
  return std::nullopt;
}

const char* SpawnTypeName(SpawnType t) {
  int i = int(t);
  return i >= 0 && i < 6 ? kNames[i] : "Tap";
}
