/*
 * Registers the glass pictures and the machine as bindable fields.
 */
#include "kitchen/DrinkManager.h"

TINSEL_BEHAVIOUR(DrinkManager, t) {
    t.field("Glass", &DrinkManager::Glass);
    t.field("DrinkMachine", &DrinkManager::DrinkMachine);
}
