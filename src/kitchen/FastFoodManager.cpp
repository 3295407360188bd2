/*
 * Runs the burger station on top of the shared station code. Chicken and patties go through fry,
 * buns through lay_on_plate, toppings through add_ingredient and chips through ChipsReady. The raw
 * and cooked pictures come from the serving counter, so the two grill buttons look it up first and
 * do nothing without it.
 */
#include "kitchen/FastFoodManager.h"

#include "kitchen/PlaceHolderManager.h"
#include "kitchen/kitchen_ops.h"
#include "kitchen/padlocks.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/log.h"
#include "platform/services/settings.h"

using namespace tinsel;

TINSEL_BEHAVIOUR(FastFoodManager, t) {
    t.loads_named({"MainMenu"});
    t.field("ChipsTray", &FastFoodManager::ChipsTray);
    t.handler("ChickenBtn", &FastFoodManager::ChickenBtn);
    t.handler("MeatBallBtn", &FastFoodManager::MeatBallBtn);
    t.handler("BunBtn", &FastFoodManager::BunBtn);
    t.handler("TomatoBtn", &FastFoodManager::TomatoBtn);
    t.handler("SpinigBtn", &FastFoodManager::SpinigBtn);
    t.handler("OnionBtn", &FastFoodManager::OnionBtn);
    t.handler("CheesBtn", &FastFoodManager::CheesBtn);
    t.handler("ChipsBtn", &FastFoodManager::ChipsBtn);
    t.handler("home", &FastFoodManager::home);
    t.needs({"TextCoin", "fries_canvas", "smoke2", "s_fry", "s_fries", "s_ready"});
}

namespace {
const KitchenPadlocks& padlocks = kitchen_padlocks("Burger");
const std::string lock_suffix = padlocks.suffix;
// Built after lock_suffix, which it copies; the order of these constants matters. The false keeps
// a tray's own picture visible under its chips.
const TrayRules chips_trays{lock_suffix, false};

// Toppings go on any burger (or bun) that lacks them, never on a hot dog or a chicken piece.
const std::vector<std::string> not_a_burger{"ht", "ht-meat", "ht-red", "ht-yellow", "Fill-Chicken-Piece"};
// The empty accepted list lets in any name not refused. The final true asks for a picture of the
// result: onion on an item that tomato has just changed needs a look whose name ends in "to", and
// without one that plate is passed over.
IngredientRule topping(char letter) { return {letter, {}, not_a_burger, 0, nullptr, true}; }
const IngredientRule tomato = topping('t');
const IngredientRule spinach = topping('p');
const IngredientRule onion = topping('o');
const IngredientRule cheese = topping('c');

// Elements 0 and 1 are both read by the callers, so a shorter list must stop the button before
// fry. The field name is part of the log key, so each list is reported separately.
bool has_pieces(Behaviour& b, const std::vector<AssetRef>& pieces, const char* field) {
    if (pieces.size() >= 2) return true;
    b.log().error_once(std::string("FastFoodManager|") + field,
                       std::string("PlaceHolderManager needs the raw and the cooked piece in ") + field);
    return false;
}
}  // namespace

void FastFoodManager::start() {
    set_text(*this, find("TextCoin"), std::to_string(settings().get_int("coin")));
    open_start_stations(settings(), padlocks);
}

void FastFoodManager::ChickenBtn() {
    PlaceHolderManager* c = counter();
    if (!c || !has_pieces(*this, c->Chicken, "Chicken")) return;
    // The lambda runs inside fry, while c is still valid, and the script receives the cooked
    // picture by value.
    fry(lock_suffix, c->Chicken[0], [this, c](ObjectHandle go) { return CookChicken(go, c->Chicken[1]); });
}

void FastFoodManager::MeatBallBtn() {
    PlaceHolderManager* c = counter();
    if (!c || !has_pieces(*this, c->MeatBall, "MeatBall")) return;
    // A grilled patty pops up afresh when it is done.
    fry(lock_suffix, c->MeatBall[0], [this, c](ObjectHandle go) { return Cook(go, c->MeatBall[1]); });
}

void FastFoodManager::BunBtn() {
    if (PlaceHolderManager* c = counter()) lay_on_plate(c->BunBurger);
}

void FastFoodManager::TomatoBtn() { add_ingredient(tomato); }
void FastFoodManager::SpinigBtn() { add_ingredient(spinach); }
void FastFoodManager::OnionBtn() { add_ingredient(onion); }
void FastFoodManager::CheesBtn() { add_ingredient(cheese); }

// ChipsReady takes the tray list by value, so the running script does not depend on this member.
void FastFoodManager::ChipsBtn() { start_script(ChipsReady(ChipsTray, chips_trays)); }

void FastFoodManager::home() { scenes().load("MainMenu"); }
