#include "shell/Christmas_Selection.h"

#include "platform/scene/playback.h"
#include "platform/content/registry.h"
#include "platform/game/game.h"
#include "shell/Christmas_GameManager.h"

TINSEL_BEHAVIOUR(Christmas_Selection, t) {
    t.loads({2, 9, 1});
    t.loads_named({"KitchenSplash"});
    t.handler("makeup_btn", &Christmas_Selection::makeup_btn);
    t.handler("spa_btn", &Christmas_Selection::spa_btn);
    t.handler("making_btn", &Christmas_Selection::making_btn);
    t.handler("donut_btn", &Christmas_Selection::donut_btn);
    t.handler("kitchens_btn", &Christmas_Selection::kitchens_btn);
    t.handler("home_btn", &Christmas_Selection::home_btn);
    t.needs({"Bg_Sound"});
}

void Christmas_Selection::start() {
    // The tune may still be playing from the scene before, and then it simply goes on.
    tinsel::play_sound_if_silent(find("Bg_Sound"));
}

void Christmas_Selection::stop_music() {
    tinsel::stop_sound(find("Bg_Sound"));
}

// The makeover chain begins at the nail salon.
void Christmas_Selection::makeup_btn() {
    Christmas_GameManager::Instance().scene_name = "nail";
    stop_music();
    scenes().load(2);
}

void Christmas_Selection::spa_btn() {
    Christmas_GameManager::Instance().scene_name = "spa";
    stop_music();
    scenes().load(2);
}

// The making games keep the tune going.
void Christmas_Selection::making_btn() {
    Christmas_GameManager::Instance().scene_name = "making";
    scenes().load(9);
}

// Christmas_Loading maps "kitchen" to scene 8. The tune is not stopped by this handler.
void Christmas_Selection::donut_btn() {
    Christmas_GameManager::Instance().scene_name = "kitchen";
    scenes().load(2);
}

// The front door to the kitchen family (burger, fish, pizza and their menus). Its own splash is
// its loading screen: consent is already given here, so it only fills its bar and opens the
// kitchen main menu. The tune plays on, as the kitchen menus have none of their own.
void Christmas_Selection::kitchens_btn() { scenes().load("KitchenSplash"); }

void Christmas_Selection::home_btn() { scenes().load(1); }
