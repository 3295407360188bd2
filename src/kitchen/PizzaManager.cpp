#include "kitchen/PizzaManager.h"

#include "kitchen/GetClickedItem.h"
#include "kitchen/kitchen_ops.h"
#include "kitchen/padlocks.h"
#include "platform/scene/sprite_assets.h"
#include "platform/scene/tweens.h"

using namespace tinsel;

namespace {
// Opens no padlock itself; its glasses hop when full and tap 3 pours the third kind.
const FishKitchenRules pizza_rules{false, false, {kitchen_padlocks("PizzaKitchen").suffix, 2, true, true}};
}  // namespace

TINSEL_BEHAVIOUR(PizzaManager, t) {
    describe_fish_kitchen(t);
    t.field("Pizza", &PizzaManager::Pizza);
    t.handler("BakedItem", &PizzaManager::BakedItem);
}

PizzaManager::PizzaManager() : FishManager(pizza_rules) {}

void PizzaManager::start() {
    FishManager::start();
    // A child must see which pizzas are done: the oven shows the baked one once it is.
    if (Pizza.size() >= 2) Fish = Pizza;
}

void PizzaManager::piece_on(ObjectHandle go) {
    baking_.insert(go.index());
    start_script(bake(go));
}

// The cook time, not the picture, tells a done piece: a scene may give the ovens one picture.
StepScript PizzaManager::bake(ObjectHandle go) {
    co_await wait(3);
    baking_.erase(go.index());
}

void PizzaManager::BakedItem() {
    SceneObject* grill = GetClickedItem::ClickedItem.get();
    PlaceHolderManager* c = counter();
    if (!grill || !c || grill->local_scale().x <= 0 || baking_.count(grill->handle().index())) return;
    const AssetRef& look = item_name(*grill) == "st" ? c->HalfCookedSteak : c->HalfCookedFish;
    for (auto& ref : c->Plate) {
        SceneObject* plate = ref.get();
        SceneObject* item = plate ? plate->child(0) : nullptr;
        // A piece still popping onto its plate holds that plate, small as it is for now.
        if (!item || item->local_scale().x >= 1 || tweens().is_tweening(*item)) continue;
        tweens().kill(pop_id(*grill));  // a steak taken as it pops up must not grow back there
        grill->set_local_scale({0, 0, 0});
        set_sprite_asset(*item, look.path);
        wobble(*this, *item);
        hop(*this, *item);
        pop(*this, *item, 1);
        return;
    }
}
