#include "kitchen/FastFoodManager.h"

#include "kitchen/PlaceHolderManager.h"
#include "kitchen/kitchen_ops.h"
#include "platform/scene/playback.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/log.h"
#include "platform/services/settings.h"
#include "platform/tween/tweens.h"
#include "shell/Helper.h"

using namespace tinsel;

TINSEL_BEHAVIOUR(FastFoodManager, t) {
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
// The burger kitchen's grills, plates and trays carry no suffix on their lock keys.
const char* const lock_suffix = "";

// Toppings go on any burger (or bun) that lacks them, never on a hot dog or a chicken piece.
const std::vector<std::string> not_a_burger{"ht", "ht-meat", "ht-red", "ht-yellow", "Fill-Chicken-Piece"};
IngredientRule topping(char letter) { return {letter, {}, not_a_burger, 0, nullptr, true}; }
const IngredientRule tomato = topping('t');
const IngredientRule spinach = topping('p');
const IngredientRule onion = topping('o');
const IngredientRule cheese = topping('c');

bool has_pieces(Behaviour& b, const std::vector<AssetRef>& pieces, const char* field) {
    if (pieces.size() >= 2) return true;
    b.log().error_once(std::string("FastFoodManager|") + field,
                       std::string("PlaceHolderManager needs the raw and the cooked piece in ") + field);
    return false;
}
}  // namespace

void FastFoodManager::start() {
    set_text(*this, find("TextCoin"), std::to_string(settings().get_int("coin")));
    for (const char* key : {"Grill3Lock", "Grill4Lock", "Grill5Lock", "Grill6Lock", "Plate3Lock", "Plate4Lock",
                            "Plate5Lock", "Plate6Lock", "Chips2Lock", "Chips3Lock"})
        settings().set_int(key, 1);
}

void FastFoodManager::ChickenBtn() {
    PlaceHolderManager* c = counter();
    if (!c || !has_pieces(*this, c->Chicken, "Chicken")) return;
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

void FastFoodManager::ChipsBtn() { start_script(ChipsReady()); }

StepScript FastFoodManager::ChipsReady() {
    SceneObject* tray = nullptr;
    for (std::size_t i = 0; i < ChipsTray.size() && !tray; ++i) {
        SceneObject* t = ChipsTray[i].get();
        SceneObject* portion = t ? t->child(0) : nullptr;
        if (!portion || (portion->local_scale().x >= 0.2 && t->local_scale().x >= 0.2)) continue;
        if (station_open(*this, "Chips", static_cast<int>(i), lock_suffix)) tray = t;
    }
    if (!tray) co_return;
    const ObjectHandle handle = tray->handle();
    const int fry = ++fries_;
    kitchen_helper(*this).PlaySound("s_fries", 1.5);
    play_particles(find("smoke2"));
    start_script(FriesClock(fry));
    co_await wait(5);
    if ((tray = handle.get())) {
        tweens().scale(*tray, 1, 0.1);
        if (SceneObject* portion = tray->child(0)) {
            tweens().scale(*portion, 1, 0.1).ease(Ease::OutBack);
            wobble(*this, *portion);
        }
    }
    play_sound(find("s_ready"));
    // Fries started since still cook under the clock.
    if (fry != fries_) co_return;
    SceneObject& clock = find("fries_canvas");
    clock.set_local_scale({0, 0, 0});
    if (double* f = timer_fill(clock)) *f = 0;
}

StepScript FastFoodManager::FriesClock(int fry) {
    SceneObject& clock = find("fries_canvas");
    const ObjectHandle handle = clock.handle();
    clock.set_local_scale({0.1, 0.1, 0.1});
    double* f = timer_fill(clock);
    if (!f) {
        log().error_once("FastFoodManager|fries_canvas", "\"fries_canvas\" has no fill bar");
        co_return;
    }
    *f = 0;  // a newer fry starts the clock again
    while (true) {
        SceneObject* c = handle.get();
        if (!c || fry != fries_ || !(f = timer_fill(*c)) || *f >= 1) co_return;
        co_await wait(0.05);
        if ((c = handle.get()) && fry == fries_ && (f = timer_fill(*c))) *f += 0.013;
    }
}

void FastFoodManager::home() { scenes().load("MainMenu"); }
