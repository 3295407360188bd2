/*
 * Registers the mascara game's drag controller, binding no fields or handlers.
 */
#include "making/Mascara_Making_Drag.h"

#include "platform/content/registry.h"

TINSEL_BEHAVIOUR(Mascara_Making_Drag, t) {}
