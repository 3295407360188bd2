/*
 * Runs the donut kitchen by handing rules and pictures to the shared station code. The donut
 * button passes its raw picture and a cook script to fry, and the topping buttons pass an
 * IngredientRule to add_ingredient, which picks the plate. Drinks need no button: a repeating call
 * starts PrepareDrink, which looks for a holder to fill and ends at once if there is none.
 */
#include "kitchen/DonutManager.h"

#include "kitchen/kitchen_ops.h"
#include "kitchen/padlocks.h"
#include "platform/scene/playback.h"
#include "platform/services/log.h"
#include "platform/services/settings.h"
#include "platform/scene/tweens.h"

using namespace tinsel;

TINSEL_BEHAVIOUR(DonutManager, t) {
    t.field("Donut", &DonutManager::Donut);
    t.handler("DonutBtn", &DonutManager::DonutBtn);
    t.handler("ChocolateBtn", &DonutManager::ChocolateBtn);
    t.handler("PinkBtn", &DonutManager::PinkBtn);
    t.handler("TopingBtn", &DonutManager::TopingBtn);
    t.handler("CoconutBtn", &DonutManager::CoconutBtn);
    t.needs({"Drink", "layer", "JuicerMachine", "smoke2", "s_fry", "s_sause", "s_ready", "s_machine"});
}

namespace {
const KitchenPadlocks& padlocks = kitchen_padlocks("DonutKitchen");
const std::string lock_suffix = padlocks.suffix;
// One icing first, then sprinkles and coconut in either order, each once.
const IngredientRule chocolate{'k', {"bm"}, {}, 0, "s_sause"};
// Both icings accept only "bm", so the first one turns the name into "bmk" or "bmp" and shuts out
// the other.
const IngredientRule pink{'p', {"bm"}, {}, 0, "s_sause"};
// The lists hold the names before the letter is added: "bmk" takes sprinkles as "bmkt", which
// coconut accepts and makes "bmktc".
const IngredientRule sprinkles{'t', {"bmk", "bmp", "bmpc", "bmkc"}, {}, 0, nullptr};
const IngredientRule coconut{'c', {"bmk", "bmp", "bmpt", "bmkt"}, {}, 0, nullptr};
}  // namespace

void DonutManager::start() {
    open_start_stations(settings(), padlocks);
    invoke_repeating("DrinkManager", 1, 3, [this] { DrinkManager(); });
}

void DonutManager::DonutBtn() {
    if (Donut.size() < 2) {
        log().error_once("DonutManager|Donut", "DonutManager needs the raw and the fried donut in Donut");
        return;
    }
    // fry calls the lambda only once it has found a free grill, and CookChicken takes its own copy
    // of the cooked picture.
    fry(lock_suffix, Donut[0], [this](ObjectHandle go) { return CookChicken(go, Donut[1]); });
}

void DonutManager::ChocolateBtn() { add_ingredient(chocolate); }
void DonutManager::PinkBtn() { add_ingredient(pink); }
void DonutManager::TopingBtn() { add_ingredient(sprinkles); }
void DonutManager::CoconutBtn() { add_ingredient(coconut); }

void DonutManager::DrinkManager() { start_script(PrepareDrink()); }

StepScript DonutManager::PrepareDrink() {
    SceneObject* drink = nullptr;
    const auto& holders = find("Drink").children();
    for (std::size_t i = 0; i < holders.size() && !drink; ++i) {
        // Holders after the first wait behind their padlocks ("Drink2Lock-donut").
        if (i > 0 && settings().get_int(lock_key("Drink", static_cast<int>(i), lock_suffix)) != 1) continue;
        // A glass below full scale counts as empty; the first such glass in an open holder is
        // chosen.
        SceneObject* d = holders[i]->child(0);
        if (d && d->local_scale().x < 1) drink = d;
    }
    if (!drink) co_return;
    // The glass may be gone after the 4 s wait, so a handle is kept and asked again instead of the
    // pointer.
    const ObjectHandle glass = drink->handle();
    // The pouring layer stands over the glass being filled.
    SceneObject& layer = find("layer");
    layer.set_local_scale({1, 1, 1});
    layer.set_position({drink->position().x, layer.position().y, layer.position().z});
    play_particles(find("smoke2"));
    play_sound(find("s_machine"));
    // No piece is ever fried on the juicer, so its batch number stays put and GrillTimer runs to
    // the end.
    if (SceneObject* timer = find("JuicerMachine").child(0)) start_script(GrillTimer(timer->handle()));
    co_await wait(4);
    if (SceneObject* d = glass.get()) {
        wobble(*this, *d);
        // Full scale also marks the glass as filled, so the next search passes over it.
        d->set_local_scale({1, 1, 1});
    }
    find("layer").set_local_scale({0, 0, 0});
}
