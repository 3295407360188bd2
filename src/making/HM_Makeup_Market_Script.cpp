#include "making/HM_Makeup_Market_Script.h"

#include <set>

#include "making/GetName1.h"
#include "platform/scene/playback.h"
#include "shell/sound_variants.h"
#include "platform/game/game.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/tweens.h"
#include "shell/Christmas_GameManager.h"

using tinsel::ObjectHandle;
using tinsel::SceneObject;
using tinsel::StepScript;
using tinsel::wait;
using Self = HM_Makeup_Market_Script;

TINSEL_BEHAVIOUR(HM_Makeup_Market_Script, t) {
    // This is the scene number that leaving loads; the two must agree.
    t.loads({9});
    t.field("blushon_rack", &Self::blushon_rack)
        .field("lipstick_rack", &Self::lipstick_rack)
        .field("eyeshade_rack", &Self::eyeshade_rack)
        .field("mascara_rack", &Self::mascara_rack)
        .field("nails_rack", &Self::nails_rack);
    t.handler("blushon_things_btn", &Self::blushon_things_btn)
        .handler("lipstick_things_btn", &Self::lipstick_things_btn)
        .handler("eyeshade_things_btn", &Self::eyeshade_things_btn)
        .handler("mascara_things_btn", &Self::mascara_things_btn)
        .handler("nails_things_btn", &Self::nails_things_btn)
        .handler("next_btn", &Self::next_btn)
        .handler("win_sound_play", &Self::win_sound_play);
    t.needs({"Cart", "Object1", "Next_Button", "Complete_Particle", "pp1", "pp2", "pp3", "Bg_Sound",
             "Win_Sound1", "Win_Sound2", "Win_Sound3", "Win_Sound4", "Win_Sound5",
             "Blushon", "Lipstick", "EyeShade", "Mascara", "Nail_Polish",
             "Blushon_Required", "Lipstick_Required", "EyeShade_Required", "Mascara_Required",
             "Nails_Required"});
}

namespace {
// Member pointers let one mechanism serve all five cosmetics. A needed count above the number of
// purchases the list allows would keep the next button away for good. The rows have static
// storage, so a script may hold a reference to one across its waits.
const Self::Kit kits[] = {
    {"blushon", &Self::blushon_rack, "Blushon", "Blushon_Required", 7, &Self::blushon, &Self::blushon_helper},
    {"lipstick", &Self::lipstick_rack, "Lipstick", "Lipstick_Required", 5, &Self::lipstick, &Self::lipstick_helper},
    {"eyeshade", &Self::eyeshade_rack, "EyeShade", "EyeShade_Required", 7, &Self::eyeshade, &Self::eyeshade_helper},
    {"mascara", &Self::mascara_rack, "Mascara", "Mascara_Required", 6, &Self::mascara, &Self::mascara_heper},
    {"nails", &Self::nails_rack, "Nail_Polish", "Nails_Required", 5, &Self::nails, &Self::nails_helper},
};
}  // namespace

// The match is exact, and an unknown or empty name gives nullptr, which callers have to check.
const Self::Kit* Self::kit_named(const std::string& making_name) {
    for (const Kit& kit : kits)
        if (making_name == kit.making_name) return &kit;
    return nullptr;
}

void Self::start() { start_script(scene_start()); }

StepScript Self::scene_start() {
    const Kit* kit = kit_named(Christmas_GameManager::Instance().making_name);
    tinsel::play_sound_if_silent(find("Bg_Sound"));
    if (kit) {
        if (SceneObject* shelf = (this->*kit->shelf).get()) {
            shelf->set_active(true);
            // Every item is enabled; a decoy (on no list entry) is also locked, so a tap on it
            // buys nothing and answers with a shake and a soft "no".
            std::set<std::string> wanted;
            // A list entry's sprite is named after the shelf item's with _1 added: an item showing
            // brush is wanted only if the list shows brush_1.
            SceneObject& list = find(kit->list);
            for (std::size_t i = 0; i < list.child_count(); ++i)
                if (const auto* sp = list.child(i)->sprite()) wanted.insert(sp->sprite_name());
            for (std::size_t i = 0; i < shelf->child_count(); ++i) {
                SceneObject& item = *shelf->child(i);
                tinsel::Button* b = item.button();
                if (!b) continue;
                b->enabled = true;
                // An item without a sprite cannot be matched, so it is locked too.
                b->locked = !item.sprite() || !wanted.count(item.sprite()->sprite_name() + "_1");
            }
        }
    }
    co_await wait(0.5);
    // With an unknown making_name the music still plays, but nothing is presented.
    if (!kit) co_return;

    tweens().move_local(find("Cart"), {-2.3, -1.88, 0}, 0.3);
    co_await wait(0.3);

    SceneObject& picture = find(kit->picture);
    picture.set_active(true);
    tweens().move_local_y(picture, 0, 0.3).ease(tinsel::Ease::OutBack);
    // The wait includes the 0.3 s drop, so the picture rests in view for about 1.7 s.
    co_await wait(2);

    tweens().move_local_y(picture, 5.3, 0.5).ease(tinsel::Ease::InBack);
    co_await wait(0.5);

    SceneObject& list = find(kit->list);
    for (std::size_t i = 0; i < list.child_count(); ++i) {
        tweens().scale(*list.child(i), 1, 0.2).ease(tinsel::Ease::OutBack);
        // Waiting for each entry makes them pop up one after another; seven entries take 1.4 s.
        co_await wait(0.2);
    }
}

void Self::buy(const std::string& making_name) {
    // GetName1 keeps the class-wide "last pressed" item, but the buying script is handed the
    // item of this very press: reading the class-wide value after the wait would let a second
    // tap within it redirect this purchase to the later item.
    if (const Kit* kit = kit_named(making_name)) start_script(buying(*kit, GetName1::clickedCardName));
}

// Objects may be gone after a wait, so the script keeps handles and looks the item up again each
// time before touching it.
StepScript Self::buying(const Kit& kit, ObjectHandle item_handle) {
    co_await wait(0.1);
    SceneObject* item = item_handle.get();
    // Shelf items are once buttons: a second tap on this one inside the wait never got here.
    if (!item || !item->sprite() || !item->button()) co_return;
    const std::string wanted = item->sprite()->sprite_name() + "_1";

    ObjectHandle list = find(kit.list).handle();
    // The list handle is tested on every pass because the body waits. An item that matches no
    // entry changes nothing.
    for (std::size_t i = 0; list && i < list->child_count(); ++i) {
        SceneObject* entry = list->child(i);
        if (!entry->sprite() || entry->sprite()->sprite_name() != wanted) continue;
        ObjectHandle entry_handle = entry->handle();

        // Counted before the flight, so update can start the celebration while the last item is
        // still in the air.
        ++(this->*kit.counter);
        // The range surrounds the cart's resting x of -2.3, so purchases land at different spots
        // in it.
        posX = random().real(-2.87, -1.49);
        // Kept per item: another purchase may draw a new posX while this one is in the air.
        const double x = posX;
        // Disabling the button keeps the same item from being counted again.
        item->button()->enabled = false;
        item->sprite()->order = 12;
        // The flight has two legs of 0.3 s each: to Object1 first, then down into the cart.
        tweens().move_local(*item, find("Object1").local_position(), 0.3);
        co_await wait(0.3);

        item = item_handle.get();
        if (!item) co_return;
        tweens().move_local(*item, {x, -1.64, 0}, 0.3);
        // The tick is the entry's first child; an entry without children simply shows none.
        if (SceneObject* e = entry_handle.get(); e && e->child_count() > 0) e->child(0)->set_active(true);
        win_sound_play();
        tinsel::play_particles(find("Complete_Particle"));
    }
}

void Self::update() {
    for (const Kit& kit : kits) {
        if (this->*kit.counter < kit.needed || this->*kit.flag) continue;
        this->*kit.flag = true;
        for (const char* name : {"pp3", "pp1", "pp2"})
            tinsel::play_particles(find(name));
        // Over the window, beside the list rather than on it, so the ticks stay readable.
        tweens().move_local(find("Next_Button"), {-0.98, 1.32, 0}, 0.3);
        // It waits off stage disabled, so a tap there cannot spend it before it arrives.
        if (tinsel::Button* b = find("Next_Button").button()) b->enabled = true;
    }
}

void Self::win_sound_play() {
    play_sound_variant(*this, "Win_Sound");
}

void Self::next_btn() { start_script(leaving()); }

StepScript Self::leaving() {
    co_await wait(0.15);
    Christmas_GameManager& state = Christmas_GameManager::Instance();
    // Without a known making_name there is no game to open, so the market stays.
    if (!kit_named(state.making_name)) co_return;
    // The same scene is loaded for every cosmetic, so the choice has to be stored before the load.
    state.scene_name = state.making_name;
    scenes().load(9);
}
