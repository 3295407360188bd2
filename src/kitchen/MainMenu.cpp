#include "kitchen/MainMenu.h"

#include "platform/content/registry.h"
#include "platform/game/game.h"
#include "kitchen/kitchen_menu_ops.h"
#include "shell/Christmas_GameManager.h"

TINSEL_BEHAVIOUR(MainMenu, t) {
    t.loads({2});
    t.loads_named({"SelectionBurger"});
    t.handler("Selection", &MainMenu::Selection);
    t.handler("home", &MainMenu::home);
    t.handler("policy", &MainMenu::policy);
    t.opens_page("policy", "privacy");
    t.needs({"s_btn"});
}

void MainMenu::Selection() { scenes().load("SelectionBurger"); }

// Back to the holiday game's hub, where the kitchens' front door is, through its loading
// screen as every road into the holiday game goes.
void MainMenu::home() {
    play_button_sound(*this);
    Christmas_GameManager::Instance().scene_name = "selection";
    scenes().load(2);
}

void MainMenu::policy() { open_page("privacy"); }
