/*
 * Runs a level screen whose buttons are named by bare numbers. At the start, stored progress
 * decides which buttons open and which show a star. A press leaves the chosen number and an empty
 * board prefix in Christmas_GameManager, then asks for the Burger scene.
 */
#include "kitchen/SelectionBurger.h"

#include "kitchen/kitchen_menu_ops.h"
#include "platform/content/registry.h"
#include "platform/game/game.h"
#include "shell/Christmas_GameManager.h"

TINSEL_BEHAVIOUR(SelectionBurger, t) {
    t.loads_named({"Burger"});
    t.handler("SelectLevel", &SelectionBurger::SelectLevel);
    t.handler("rate", &SelectionBurger::rate);
    t.handler("more", &SelectionBurger::more);
    t.handler("policy", &SelectionBurger::policy);
    t.opens_page("rate", "store");
    t.opens_page("more", "developer");
    t.opens_page("policy", "privacy");
    t.needs({"s_btn"});
    for (int n = 1; n <= 20; ++n) t.needs({std::to_string(n)});
}

// The level keys are the bare level numbers.
void SelectionBurger::start() { open_stored_levels(*this, ""); }

void SelectionBurger::SelectLevel() {
    tinsel::SceneObject* button = pressed_button(*this, "SelectionBurger.SelectLevel");
    if (!button) return;
    Christmas_GameManager::Instance().name = button->name();
    Christmas_GameManager::Instance().level_board = "";
    play_button_sound(*this);
    // The button's name is also its stored key: pressing "3" stores 1 under "3", and start() opens
    // that button again on the next visit.
    settings().set_int(button->name(), 1);
    scenes().load("Burger");
}

void SelectionBurger::rate() { page_button(*this, "store"); }
void SelectionBurger::more() { page_button(*this, "developer"); }
void SelectionBurger::policy() { page_button(*this, "privacy"); }
