/*
 * Registers the button as a component type with no fields of its own.
 */
#include "gameplay/PipeChangeExitButton.h"

#include "platform/TypeRegistry.h"

DOUSE_COMPONENT(PipeChangeExitButton) {}
