/*
 * Opens one of four level panels on a shared swinging board and carries the pressed level to the
 * loading scene. The kitchen comes from GetName::ObjName, which must already hold a button name
 * from the table when the panel opens. Opening writes SceneName to Christmas_GameManager and a
 * level press later adds name and level_board, so the choice is complete only after both steps.
 * The slide and the delayed switch-off go through the scene's Helper; without one the board
 * neither opens fully nor closes.
 */
#include "kitchen/SelectionManager.h"

#include "kitchen/GetName.h"
#include "kitchen/kitchen_menu_ops.h"
#include "platform/game/game.h"
#include "platform/scene/sprite_assets.h"
#include "platform/services/log.h"
#include "platform/scene/tweens.h"
#include "shell/Christmas_GameManager.h"
#include "shell/Helper.h"

TINSEL_BEHAVIOUR(SelectionManager, t) {
    t.loads_named({"BurgerLoading", "MainMenu"});
    t.field("SelectionLevel", &SelectionManager::SelectionLevel);
    t.field("Levels", &SelectionManager::Levels);
    t.field("Burger", &SelectionManager::Burger);
    t.field("Pizza", &SelectionManager::Pizza);
    t.field("Donut", &SelectionManager::Donut);
    t.field("Fish", &SelectionManager::Fish);
    t.handler("OpenSelectionPanel", &SelectionManager::OpenSelectionPanel);
    t.handler("SelectionLevelOpen", &SelectionManager::SelectionLevelOpen);
    t.handler("SelectionLevelClose", &SelectionManager::SelectionLevelClose);
    t.handler("LoadScene", &SelectionManager::LoadScene);
    t.handler("home", &SelectionManager::home);
    t.handler("rate", &SelectionManager::rate);
    t.handler("more", &SelectionManager::more);
    t.handler("policy", &SelectionManager::policy);
    t.opens_page("rate", "store");
    t.opens_page("more", "developer");
    t.opens_page("policy", "privacy");
    t.needs({"icon", "FishLevels", "PizzaLevels", "DonutLevels", "BurgerLevels", "CloseLevels", "s_btn"});
}

namespace {
// Ties a kitchen button to all that opening it changes. A new kitchen needs a row here and an icon
// field to point to.
struct KitchenPanel {
    const char* button;
    const char* panel;
    const char* scene;
    // A pointer to member, because the table is constant while the icon itself belongs to the
    // running SelectionManager.
    tinsel::AssetRef SelectionManager::*icon;
    // Must match the level buttons' names and stored keys letter for letter, including the capital
    // in "Fish_", since open_stored_levels uses prefix + number for both.
    const char* prefix;
};
constexpr KitchenPanel panels[] = {
    {"FishBtn", "FishLevels", "FishKitchen", &SelectionManager::Fish, "Fish_"},
    {"PizzaBtn", "PizzaLevels", "PizzaKitchen", &SelectionManager::Pizza, "pizza_"},
    {"DonutBtn", "DonutLevels", "DonutKitchen", &SelectionManager::Donut, "donut_"},
    {"BurgerBtn", "BurgerLevels", "Burger", &SelectionManager::Burger, "burger_"},
};
}  // namespace

// The object that swings, as opposed to the panel that is switched on and off. Returns nullptr
// when the field is unset or the panel is empty, and callers then leave the panel as it is.
tinsel::SceneObject* SelectionManager::board() {
    tinsel::SceneObject* panel = SelectionLevel.get();
    if (!panel || panel->children().empty()) {
        log().error_once("SelectionManager|board", "SelectionManager: the level panel (field SelectionLevel) has no board");
        return nullptr;
    }
    return panel->children().front().get();
}

// With ObjName "FishBtn" this shows FishLevels, stores "FishKitchen" as the scene and opens the
// buttons whose keys "Fish_1" to "Fish_20" read 1. The shared board is opened first, so it swings
// in even when the name matches no row.
void SelectionManager::OpenSelectionPanel() {
    SelectionLevelOpen();
    const KitchenPanel* chosen = nullptr;
    for (const KitchenPanel& k : panels)
        if (GetName::ObjName == k.button) chosen = &k;
    if (!chosen) return;
    // One kitchen's levels at a time: a panel left showing would sit over the next one's.
    for (const KitchenPanel& k : panels) find(k.panel).set_local_scale({0, 0, 0});
    tinsel::SceneObject& panel = find(chosen->panel);
    panel.set_local_scale({1, 1, 1});
    Christmas_GameManager::Instance().SceneName = chosen->scene;
    tinsel::set_sprite_asset(find("icon"), (this->*(chosen->icon)).path);
    if (!panel.children().empty()) {
        const auto& buttons = panel.children().front()->children();
        // Pictures are dealt out by child order, so the seventh button gets Levels[6]. LoadScene
        // reads the level back from that picture, so the order of children and the order of Levels
        // must agree. The shorter list ends the loop.
        for (std::size_t i = 0; i < buttons.size() && i < Levels.size(); ++i)
            tinsel::set_sprite_asset(*buttons[i], Levels[i].path);
    }
    open_stored_levels(*this, chosen->prefix);
}

// Shared by opening and closing. The Helper is checked before any tween starts, so a scene without
// one gets no half-done movement.
Helper* SelectionManager::swing(tinsel::SceneObject& b) {
    Helper* helper = Helper::Instance();
    if (!helper) {
        log().error_once("SelectionManager|helper", "SelectionManager: the scene has no Helper");
        return nullptr;
    }
    // A new swing replaces one still under way.
    tweens().kill(b);
    tweens().rotate_local(b, {0, 0, -50}, 0.5);
    // Starts 0.2 s in, while the turn to -50 still has 0.3 s to run, and brings the board back
    // upright.
    tweens().rotate_local(b, {0, 0, 0}, 0.5).delay(0.2);
    return helper;
}

void SelectionManager::SelectionLevelOpen() {
    tinsel::SceneObject* b = board();
    if (!b) return;
    // The panel is switched on before the swing, so it shows even when no Helper is there to slide
    // the board.
    SelectionLevel->set_active(true);
    Helper* helper = swing(*b);
    if (!helper) return;
    helper->MoveObject(b->name(), -48, -28, 0.58, 0);
    // The close button fires once per opening, so no second close is left pending to
    // switch off the next panel.
    if (tinsel::Button* close = find("CloseLevels").button()) close->enabled = true;
}

// Without a board or a Helper nothing happens and the panel stays open.
void SelectionManager::SelectionLevelClose() {
    tinsel::SceneObject* b = board();
    Helper* helper = b ? swing(*b) : nullptr;
    if (!helper) return;
    helper->MoveObject(b->name(), -100, -500, 0.5, 0.2);
    // Switching the panel off is put off by 0.51 rather than done here, because the board is its
    // child and would vanish before its slide could be seen.
    helper->enable_disable_objects(*SelectionLevel.get(), false, 0.51);
}

// Relies on OpenSelectionPanel having stored SceneName; only the level and its board are added
// here. A button without a picture is logged and leaves the stored choice untouched.
void SelectionManager::LoadScene() {
    tinsel::SceneObject* button = pressed_button(*this, "SelectionManager.LoadScene");
    if (!button) return;
    // The level is the picture the board gave the button ("7"), not the button's own name.
    std::string picture = button->image()    ? tinsel::sprite_name_of(button->image()->asset)
                          : button->sprite() ? button->sprite()->sprite_name()
                                             : std::string();
    if (picture.empty()) {
        log().error("SelectionManager.LoadScene: \"" + button->name() + "\" has no picture");
        return;
    }
    Christmas_GameManager::Instance().name = picture;
    // The picture "7" does not tell the kitchen, so the board comes from the button's name:
    // "Fish_7" gives "Fish_".
    Christmas_GameManager::Instance().level_board = board_of(button->name());
    scenes().load("BurgerLoading");
}

void SelectionManager::home() {
    play_button_sound(*this);
    scenes().load("MainMenu");
}

void SelectionManager::rate() { page_button(*this, "store"); }
void SelectionManager::more() { page_button(*this, "developer"); }
void SelectionManager::policy() { page_button(*this, "privacy"); }
