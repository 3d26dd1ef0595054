// How a pipe starts, and the kinds of water. Only Hold and Button change behaviour: every other start
// rule means the pipe pours on the first finger release of the level.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

enum class SpawnType : int32_t { Cut = 0, Tap = 1, Hold = 2, AutoHold = 3, AutoOnPlay = 4, Button = 5 };

enum class WaterType : int32_t { Clean = 0, Toxic = 1, Steam = 2, Ice = 3 };

// "Cut", "Tap", ... as written in level maps; none for an unknown name.
std::optional<SpawnType> SpawnTypeFromName(const std::string& name);
const char* SpawnTypeName(SpawnType t);
