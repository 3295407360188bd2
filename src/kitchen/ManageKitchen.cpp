/*
 * On start, turns two kitchen objects and their first children full white and enables the Button,
 * which sits on child 0 rather than on the named object; a missing Button is logged and does not
 * stop the other kitchen.
 */
#include "kitchen/ManageKitchen.h"

#include "platform/content/registry.h"
#include "platform/scene/scene_object.h"
#include "platform/services/log.h"

TINSEL_BEHAVIOUR(ManageKitchen, t) { t.needs({"FishKitchen", "FishKitchen/#0", "DonutKitchen", "DonutKitchen/#0"}); }

void ManageKitchen::start() {
    light("FishKitchen");
    light("DonutKitchen");
}

void ManageKitchen::light(const char* name) {
    tinsel::SceneObject& kitchen = find(name);
    tinsel::SceneObject& button = find(std::string(name) + "/#0");
    for (tinsel::SceneObject* o : {&kitchen, &button})
        if (tinsel::Sprite* s = o->sprite()) s->tint = {1, 1, 1, 1};
    if (tinsel::Button* b = button.button()) b->enabled = true;
    else log().error(std::string("ManageKitchen: \"") + name + "\" has no button on its child 0");
}
