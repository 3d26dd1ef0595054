/*
 * Registers the spawner, drag settings and path under string names; no code here moves the tower.
 */
#include "gameplay/WaterTowerSplineMove.h"

#include "platform/TypeRegistry.h"
#include "platform/water/WaterSpawner.h"

DOUSE_COMPONENT(WaterTowerSplineMove) {
  t.Field("spawner", &WaterTowerSplineMove::spawner);
  t.Field("dragThreshold", &WaterTowerSplineMove::dragThreshold);
  t.Field("mouseSensitivity", &WaterTowerSplineMove::mouseSensitivity);
  t.Field("path", &WaterTowerSplineMove::path);
}
