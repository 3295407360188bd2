/*
 * Counts enablings in the shared ShowManager and switches the promotional object on at each
 * multiple of the interval, off otherwise. The count restarts at zero after a showing.
 */
#include "shell/CPShow.h"

#include "platform/game/game.h"
#include "shell/ShowManager.h"

TINSEL_BEHAVIOUR(CPShow, t) {
    t.field("cPObject", &CPShow::cPObject);
    t.field("interval", &CPShow::interval);
}

void CPShow::on_enable() {
    int every = interval;
    if (every < 1) {
        // A zero interval would divide by zero; show every time instead.
        log().error_once("CPShow|" + object().name(),
                         "CPShow on \"" + object().name() + "\": interval " + std::to_string(interval) + " is below 1");
        every = 1;
    }
    auto& show = ShowManager::Instance();
    ++show.counter;
    tinsel::SceneObject* promo = cPObject.get();
    // With an interval of 3, counts 1 and 2 hide the object and 3 shows it; with 1, every count
    // does.
    if (show.counter % every == 0) {
        show.counter = 0;
        if (promo) promo->set_active(true);
    } else if (promo) {
        promo->set_active(false);
    }
}
