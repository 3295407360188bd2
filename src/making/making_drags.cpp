/*
 * Registers the five making games' drag controllers, each with an empty description.
 */
#include "making/making_drags.h"

#include "platform/content/registry.h"

TINSEL_BEHAVIOUR(Nail_Polish_Drag, t) {}
TINSEL_BEHAVIOUR(Lipstick_Making_Drag, t) {}
TINSEL_BEHAVIOUR(Mascara_Making_Drag, t) {}
TINSEL_BEHAVIOUR(Blushon_Making_Drag, t) {}
TINSEL_BEHAVIOUR(EyeShade_Making_Drag, t) {}
