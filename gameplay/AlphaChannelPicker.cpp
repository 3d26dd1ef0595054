/*
 * Takes the colour from the spawner anew on each update, so every step starts from whatever fill
 * colour it holds then.
 */
#include "gameplay/AlphaChannelPicker.h"

#include "platform/TypeRegistry.h"
#include "platform/water/WaterSpawner.h"

DOUSE_COMPONENT(AlphaChannelPicker) {
  t.Field("WSpawner", &AlphaChannelPicker::WSpawner);
  t.Field("wise", &AlphaChannelPicker::wise);
}

void AlphaChannelPicker::Update() {
  WaterSpawner* spawner = WSpawner.Get();
  if (!spawner) return;
  ::Color c = spawner->FillColor;
  c.a += float(wise) * 0.01f;
  color = c;
  if (c.a >= 1 || c.a <= 0) wise = -wise;
  spawner->FillColor = c;
}
