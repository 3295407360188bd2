/*
 * Registers the drag behaviour, which adds no fields or handlers here.
 */
#include "making/Nail_Polish_Drag.h"

#include "platform/content/registry.h"

TINSEL_BEHAVIOUR(Nail_Polish_Drag, t) {}
