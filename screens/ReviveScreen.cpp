/*
 * Registers the revive screen with no fields or operations.
 */
#include "screens/ReviveScreen.h"

#include "platform/TypeRegistry.h"

DOUSE_COMPONENT(ReviveScreen) {}
