// Sets of layers as 32-bit masks, for queries.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>

struct LayerMask {
  static constexpr uint32_t All = 0xffffffffu;
  static constexpr uint32_t None = 0;
  static constexpr uint32_t Of(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }
  static constexpr bool Contains(uint32_t mask, int layer) { return (mask & Of(layer)) != 0; }
  // The layers named in Resources/Physics/layers.json; unknown names add nothing.
  static uint32_t FromNames(std::initializer_list<std::string> names);
  // Every layer that collides with `layer` in the layer matrix.
  static uint32_t CollidingWith(int layer);
};
