#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/art/ArtCanvas.h"
#include "platform/art/SpriteArt.h"

// Each sprite is produced by an independent job so the library can render them in parallel.
using ArtJobs = std::vector<std::function<SpriteArt()>>;

// The two visual looks: "b" is a sunny meadow, "ac" a dusky red-clay canyon.
enum class ArtLook { B, AC };
inline const char* LookName(ArtLook look) { return look == ArtLook::B ? "b" : "ac"; }

SpriteArt MakeSprite(std::string name, const ArtCanvas& canvas, float pivotX = 0.5f, float pivotY = 0.5f,
                     float pixelsPerUnit = 100.0f);

void AddTerrainArt(ArtJobs& jobs);
void AddHouseArt(ArtJobs& jobs);
void AddEffectArt(ArtJobs& jobs);
void AddPipeArt(ArtJobs& jobs);
void AddPropArt(ArtJobs& jobs);
void AddBackgroundArt(ArtJobs& jobs);
void AddInterfaceArt(ArtJobs& jobs);
void AddIconArt(ArtJobs& jobs);
void AddCarArt(ArtJobs& jobs);
void AddEconomyArt(ArtJobs& jobs);
