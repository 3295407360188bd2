/*
 * Stores the pressed object's handle in a class-wide slot, from which the market's buy takes the
 * item to purchase.
 */
#include "making/GetName1.h"

#include "platform/content/registry.h"
#include "platform/scene/scene_object.h"
#include "platform/services/log.h"

TINSEL_BEHAVIOUR(GetName1, t) {}

void GetName1::on_pointer_down(const tinsel::PointerEvent&) {
    clickedCardName = object().handle();
    log().debug("clicked " + object().name());
}
