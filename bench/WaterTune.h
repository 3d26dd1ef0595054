// Solver settings tried out from the environment, for the benchmarks only: WATER_TUNE="Stiffness=0.3
// Substeps=4 GridPressure=1". Unknown keys are passed over.
#pragma once
#include <cstdlib>
#include <sstream>
#include <string>

#include "platform/water/internal/ParticleSolver.h"

// True if WATER_TUNE was set (and `s` changed by it).
inline bool ApplyWaterTune(ParticleSettings& s) {
  // Without the variable the settings stay untouched and the caller can skip writing them back.
  const char* env = std::getenv("WATER_TUNE");
  if (!env) return false;
  std::istringstream in(env);
  std::string item;
  // Items are split at whitespace, so a key, its '=' and its value must be written without spaces
  // between them. An item with no '=' is skipped.
  while (in >> item) {
    const size_t eq = item.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = item.substr(0, eq);
    // The number is parsed before the key is looked at, so even an unknown key needs one after its
    // '='; std::stof throws when it finds none.
    const float v = std::stof(item.substr(eq + 1));
    // A key given twice keeps its last value. Whole-number settings drop the fraction, so
    // Substeps=4.9 sets 4.
    if (key == "Viscosity") s.Viscosity = v;
    else if (key == "KernelRange") s.KernelRange = v;
    else if (key == "Stiffness") s.Stiffness = v;
    else if (key == "NearStiffness") s.NearStiffness = v;
    else if (key == "Tension") s.Tension = v;
    else if (key == "Friction") s.Friction = v;
    else if (key == "WallDensity") s.WallDensity = v;
    else if (key == "MaxSpeed") s.MaxSpeed = v;
    else if (key == "Damping") s.Damping = v;
    else if (key == "Skin") s.Skin = v;
    else if (key == "LooseShare") s.LooseShare = v;
    else if (key == "Substeps") s.Substeps = static_cast<int>(v);
    else if (key == "MinSubsteps") s.MinSubsteps = static_cast<int>(v);
    else if (key == "SubstepTravel") s.SubstepTravel = v;
    else if (key == "WaveTravel") s.WaveTravel = v;
    else if (key == "PressureIterations") s.PressureIterations = static_cast<int>(v);
    else if (key == "GridPressure") s.GridPressure = v;
    else if (key == "GridCell") s.GridCell = v;
    else if (key == "GridSource") s.GridSource = v;
    else if (key == "GridFill") s.GridFill = v;
    else if (key == "GridMinGroup") s.GridMinGroup = static_cast<int>(v);
    else if (key == "GridIterations") s.GridIterations = static_cast<int>(v);
    else if (key == "GridOncePerStep") s.GridOncePerStep = static_cast<int>(v);
  }
  // Reports that the variable was present, even if no key matched and the settings are unchanged.
  return true;
}
