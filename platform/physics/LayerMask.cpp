/*
 * Builds layer masks, one bit per layer, from names or from a row of the collision matrix; an
 * invalid layer adds no bit.
 */
#include "platform/physics/LayerMask.h"

#include "platform/physics/PhysicsLayers.h"

uint32_t LayerMask::FromNames(std::initializer_list<std::string> names) {
  uint32_t mask = 0;
  for (auto& n : names) mask |= Of(PhysicsLayers::NameToLayer(n));
  return mask;
}

uint32_t LayerMask::CollidingWith(int layer) {
  uint32_t mask = 0;
  for (int i = 0; i < PhysicsLayers::kCount; i++)
    if (PhysicsLayers::Collide(layer, i)) mask |= Of(i);
  return mask;
}
