/*
 * Registers the tank's sizes, spawn amount, water type and spawner under string names; there is no
 * logic here that uses them.
 */
#include "gameplay/WaterTank.h"

#include "platform/TypeRegistry.h"
#include "platform/water/WaterSpawner.h"

DOUSE_COMPONENT(WaterTank) {
  t.Field("sizeMin", &WaterTank::sizeMin);
  t.Field("sizeMax", &WaterTank::sizeMax);
  t.Field("spawnSize", &WaterTank::spawnSize);
  t.Field("tankWaterToSpawn", &WaterTank::tankWaterToSpawn);
  t.Field("waterType", &WaterTank::waterType);
  t.Field("spawner", &WaterTank::spawner);
}
