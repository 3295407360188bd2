/*
 * Answers the menu's two buttons: one loads the scene "SelectionBurger", the other opens the page
 * keyed "privacy".
 */
#include "kitchen/MainMenu.h"

#include "platform/content/registry.h"
#include "platform/game/game.h"

TINSEL_BEHAVIOUR(MainMenu, t) {
    t.loads_named({"SelectionBurger"});
    t.handler("Selection", &MainMenu::Selection);
    t.handler("policy", &MainMenu::policy);
}

void MainMenu::Selection() { scenes().load("SelectionBurger"); }

void MainMenu::policy() { open_page("privacy"); }
