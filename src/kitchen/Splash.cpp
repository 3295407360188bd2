/*
 * Holds the player at a consent panel until the stored answer is 1, then fills a bar and moves on
 * to MainMenu. A stored answer skips the panel at the start; otherwise GiveConsent starts the same
 * loading script and stores the answer for later runs.
 */
#include "kitchen/Splash.h"

#include "platform/game/game.h"
#include "platform/services/log.h"
#include "platform/scene/tweens.h"

TINSEL_BEHAVIOUR(Splash, t) {
    t.loads_named({"MainMenu"});
    t.field("Consent", &Splash::Consent);
    t.handler("GiveConsent", &Splash::GiveConsent);
    t.handler("policy", &Splash::policy);
    t.opens_page("policy", "privacy");
    t.needs({"load"});
}

void Splash::start() {
    if (settings().get_int("consent") == 1) {
        hide_consent();
        start_script(loading());
    }
}

void Splash::GiveConsent() {
    start_script(loading());
    hide_consent();
    settings().set_int("consent", 1);
}

void Splash::hide_consent() {
    if (Consent) Consent->set_active(false);
    else log().error("Splash: no consent panel configured (field Consent)");
}

void Splash::policy() { open_page("privacy"); }

tinsel::StepScript Splash::loading() {
    // The fill lasts 4 s and the two waits add up to 1 + 3 = 4 s, so the scene changes as the bar
    // fills; change them together.
    tweens().scale_x(find("load"), 1, 4).ease(tinsel::Ease::Linear);
    co_await tinsel::wait(1);
    co_await tinsel::wait(3);
    scenes().load("MainMenu");
}
