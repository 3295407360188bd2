/*
 * Registers the lipstick drag type, so that attach can create it by name.
 */
#include "making/Lipstick_Making_Drag.h"

#include "platform/content/registry.h"

TINSEL_BEHAVIOUR(Lipstick_Making_Drag, t) {}
