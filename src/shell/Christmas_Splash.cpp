/*
 * Holds the player at a consent panel until consent is given, then plays a loading bar and opens
 * the next scene. A stored answer of 1 skips the panel at start; otherwise the bar waits for
 * GiveConsent, which runs the same script.
 */
#include "shell/Christmas_Splash.h"

#include "platform/content/registry.h"
#include "platform/game/game.h"

using tinsel::Ease;

TINSEL_BEHAVIOUR(Christmas_Splash, t) {
    t.loads({1});  // the scene after it in the table
    t.handler("GiveConsent", &Christmas_Splash::GiveConsent);
    t.handler("policy", &Christmas_Splash::policy);
    t.opens_page("policy", "privacy");
    t.needs({"Consent", "LB", "Dot1", "Dot2", "Dot3"});
}

// Before any other start-up work of the scene, whatever the consent answer will be.
void Christmas_Splash::awake() { ads().initialise(); }

void Christmas_Splash::start() {
    if (settings().get_int("consent") == 1) {
        find("Consent").set_active(false);
        start_script(loading_bar());
    }
}

void Christmas_Splash::GiveConsent() {
    start_script(loading_bar());
    find("Consent").set_active(false);
    // Stored so that start takes its short branch on a later run.
    settings().set_int("consent", 1);
}

void Christmas_Splash::policy() { open_page("privacy"); }

// The bar follows the clock, not real loading progress: four quarter steps, each 0.3 second tween
// fitting inside a 0.5 second wait, 2.5 seconds in all.
tinsel::StepScript Christmas_Splash::loading_bar() {
    co_await tinsel::wait(0.5);
    tweens().scale_x(find("LB"), 0.25, 0.3);
    co_await tinsel::wait(0.5);
    tweens().scale_x(find("LB"), 0.5, 0.3);
    tweens().move_local_x(find("Dot1"), 0.799, 0.3).ease(Ease::OutBack);
    co_await tinsel::wait(0.5);
    tweens().scale_x(find("LB"), 0.75, 0.3);
    tweens().move_local_x(find("Dot2"), 0.954, 0.3).ease(Ease::OutBack);
    co_await tinsel::wait(0.5);
    tweens().scale_x(find("LB"), 1, 0.3);
    tweens().move_local_x(find("Dot3"), 1.099, 0.3).ease(Ease::OutBack);
    co_await tinsel::wait(0.5);
    // The table above declares scene 1, which matches only while this scene has index 0.
    scenes().load(scenes().current_index() + 1);
}
