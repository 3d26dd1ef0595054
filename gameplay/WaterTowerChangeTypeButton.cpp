/*
 * Registers the button's water type, spawner and sprite names under string names, and defines no
 * behaviour.
 */
#include "gameplay/WaterTowerChangeTypeButton.h"

#include "platform/TypeRegistry.h"
#include "platform/water/WaterSpawner.h"

DOUSE_COMPONENT(WaterTowerChangeTypeButton) {
  t.Field("typeOfWater", &WaterTowerChangeTypeButton::typeOfWater);
  t.Field("spawner", &WaterTowerChangeTypeButton::spawner);
  t.Field("typeOfWaterSprites", &WaterTowerChangeTypeButton::typeOfWaterSprites);
}
