/*
 * Registers the blush-on drag controller; it adds no fields or handlers to its base, so the body
 * is empty.
 */
#include "making/Blushon_Making_Drag.h"

#include "platform/content/registry.h"

TINSEL_BEHAVIOUR(Blushon_Making_Drag, t) {}
