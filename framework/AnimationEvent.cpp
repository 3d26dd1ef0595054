/*
 * Registers AnimationEvent as a component type that exposes no fields.
 */
#include "framework/AnimationEvent.h"

#include "platform/TypeRegistry.h"

DOUSE_COMPONENT(AnimationEvent) {}
