/*
 * Registers the eyeshadow drag controller; it adds no fields or handlers to its base, so the body
 * is empty.
 */
#include "making/EyeShade_Making_Drag.h"

#include "platform/content/registry.h"

TINSEL_BEHAVIOUR(EyeShade_Making_Drag, t) {}
