/*
 * Cooks sausages, lays hot-dog buns and adds sauces, using the grills and plates of the
 * PlaceHolderManager. Sausages and buns follow the shared rules of KitchenStation. Sauces have
 * their own loop, because they swap in a fixed picture from Hotdog instead of adding a letter to
 * the item's name.
 */
#include "kitchen/HotdogManager.h"

#include "kitchen/PlaceHolderManager.h"
#include "kitchen/kitchen_ops.h"
#include "platform/scene/playback.h"
#include "platform/scene/sprite_assets.h"
#include "platform/services/log.h"

using namespace tinsel;

TINSEL_BEHAVIOUR(HotdogManager, t) {
    t.handler("SusageBtn", &HotdogManager::SusageBtn);
    t.handler("BunBtn", &HotdogManager::BunBtn);
    t.handler("YellowKatchapp", &HotdogManager::YellowKatchapp);
    t.handler("RedKatchapp", &HotdogManager::RedKatchapp);
    t.needs({"s_fry", "s_sause", "s_ready"});
}

namespace {
// 0 raw sausage, 1 grilled, 2 with mustard, 3 with ketchup.
bool has_hotdogs(Behaviour& b, const PlaceHolderManager& c) {
    // Four are needed because sauce reads elements 2 and 3 without checking again.
    if (c.Hotdog.size() >= 4) return true;
    b.log().error_once("HotdogManager|Hotdog", "PlaceHolderManager needs four pictures in Hotdog");
    return false;
}
}  // namespace

void HotdogManager::SusageBtn() {
    PlaceHolderManager* c = counter();
    if (!c || !has_hotdogs(*this, *c)) return;
    // The empty suffix gives the same grill lock keys as the burger station.
    fry("", c->Hotdog[0], [this, c](ObjectHandle go) { return CookChicken(go, c->Hotdog[1]); });
}

void HotdogManager::BunBtn() {
    if (PlaceHolderManager* c = counter()) lay_on_plate(c->BunHotdog);
}

void HotdogManager::YellowKatchapp() { sauce(2, true); }
void HotdogManager::RedKatchapp() { sauce(3, false); }

void HotdogManager::sauce(std::size_t element, bool sound_first) {
    PlaceHolderManager* c = counter();
    if (!c || !has_hotdogs(*this, *c)) return;
    for (auto& ref : c->Plate) {
        SceneObject* plate = ref.get();
        SceneObject* item = plate ? plate->child(0) : nullptr;
        // The match is exact: "ht-red" or "ht-yellow" is passed over, as is an item already on its
        // way to a customer.
        if (!item || item->local_scale().x <= 0 || c->in_flight(*item) || item_name(*item) != "ht-meat") continue;
        set_sprite_asset(*item, c->Hotdog[element].path);
        if (sound_first) play_sound(find("s_sause"));
        wobble(*this, *item);
        if (!sound_first) play_sound(find("s_sause"));
        hop(*this, *plate);
        // One tap sauces one hot dog; without a match it does nothing.
        return;
    }
}
