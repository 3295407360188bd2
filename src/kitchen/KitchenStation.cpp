/*
 * Holds the cooking and plating steps that the kitchens share. An object's scale is its state: a
 * grill or plate item at 0 is free, and a larger one is in use. Cooking runs in scripts that wait,
 * so each grill has a batch number in batches_ and the trays share the number fries_; a script
 * notes the number when it starts and compares it after waiting, to learn whether newer work has
 * taken its place. Objects are fetched again through handles after each wait that is followed by
 * work on them.
 */
#include "kitchen/KitchenStation.h"

#include <algorithm>
#include <utility>

#include "kitchen/PlaceHolderManager.h"
#include "kitchen/kitchen_ops.h"
#include "kitchen/padlocks.h"
#include "platform/scene/playback.h"
#include "platform/services/log.h"
#include "platform/services/settings.h"
#include "shell/Helper.h"
#include "platform/scene/sprite_assets.h"
#include "platform/scene/tweens.h"

using namespace tinsel;

namespace {
bool has_picture(const PlaceHolderManager& c, const std::string& name) {
    return std::any_of(c.Burger.begin(), c.Burger.end(),
                       [&](const AssetRef& look) { return sprite_name_of(look.path) == name; });
}
}  // namespace

PlaceHolderManager* KitchenStation::counter() {
    return scene_single<PlaceHolderManager>(*this, "PlaceHolderManager");
}

// A grill that has never had a number counts as not cooking.
bool KitchenStation::still_cooking(const SceneObject& grill, int batch) const {
    auto it = batches_.find(grill.handle().index());
    return it != batches_.end() && it->second == batch;
}

// Uses the first grill that is both free and unlocked, and returns false when there is none,
// leaving everything unchanged.
bool KitchenStation::fry(const std::string& lock_suffix, const AssetRef& raw, const CookScript& cook) {
    PlaceHolderManager* c = counter();
    if (!c) return false;
    for (std::size_t i = 0; i < c->Grill.size(); ++i) {
        SceneObject* grill = c->Grill[i].get();
        if (!grill || grill->local_scale().x > 0) continue;
        if (!station_open(*this, "Grill", static_cast<int>(i), lock_suffix)) continue;
        // Must come before the cook starts, since cook and GrillTimer read this number. If piece 1
        // is taken off and piece 2 goes on, the first cook wakes to find 2 instead of 1 and stops.
        ++batches_[grill->handle().index()];
        pop(*this, *grill, 1);
        if (!raw.path.empty()) set_sprite_asset(*grill, raw.path);
        start_script(cook(grill->handle()));
        hop(*this, *grill);
        play_sound(find("s_fry"));
        return true;
    }
    return false;
}

StepScript KitchenStation::CookChicken(ObjectHandle go, AssetRef cooked) { return cook(go, std::move(cooked), false); }

StepScript KitchenStation::Cook(ObjectHandle go, AssetRef cooked) { return cook(go, std::move(cooked), true); }

StepScript KitchenStation::cook(ObjectHandle go, AssetRef cooked, bool pop_anew) {
    SceneObject* grill = go.get();
    if (!grill) co_return;
    const int batch = batches_[grill->handle().index()];
    // The timer runs beside this script and is only a display; the wait below decides when the
    // piece is done.
    if (SceneObject* timer = grill->child(0)) start_script(GrillTimer(timer->handle()));
    co_await wait(3);
    // A piece taken off early, or a new one put on since, is not this cook's to finish.
    if (!(grill = go.get()) || !still_cooking(*grill, batch) || grill->local_scale().x <= 0) co_return;
    // The piece sizzled as it went on; its timer's ding says it is done, so no second sizzle.
    if (pop_anew) {
        // Starting from 0 makes the cooked piece grow in again as if newly laid.
        grill->set_local_scale({0, 0, 0});
        pop(*this, *grill, 1);
        wobble(*this, *grill);
        hop(*this, *grill);
        if (!cooked.path.empty()) set_sprite_asset(*grill, cooked.path);
        co_return;
    }
    if (!cooked.path.empty()) set_sprite_asset(*grill, cooked.path);
    hop(*this, *grill);
    wobble(*this, *grill);
}

namespace {
double* fill_of(ObjectHandle bar) {
    SceneObject* b = bar.get();
    return b ? sprite_fill(*b) : nullptr;
}
}  // namespace

// Expects the bar as child 1 of the timer's child 0, and the grill as the timer's parent. Without
// a fill bar it logs once and ends, while the piece still cooks.
StepScript KitchenStation::GrillTimer(ObjectHandle go) {
    SceneObject* timer = go.get();
    SceneObject* frame = timer ? timer->child(0) : nullptr;
    SceneObject* bar = frame ? frame->child(1) : nullptr;
    SceneObject* grill = timer ? timer->parent() : nullptr;
    if (!bar || !sprite_fill(*bar)) {
        if (timer) log().error_once("kitchen|timer|" + timer->name(), "cooking timer \"" + timer->name() + "\" has no fill bar");
        co_return;
    }
    // Reading a missing entry creates it as 0, so a parent that fry never uses still matches in
    // still_cooking.
    const int batch = grill ? batches_[grill->handle().index()] : 0;
    const ObjectHandle bar_handle = bar->handle();
    auto fill = [&bar_handle] { return fill_of(bar_handle); };
    timer->set_local_scale({0.05, 0.05, 0.05});
    if (double* f = fill()) *f = 0;
    while (true) {
        double* f = fill();
        if (!f || *f >= 1) break;
        // At 0.0105 a step the bar needs 96 steps to pass 1 (95 give 0.9975), which is 1.92 s of
        // waits.
        co_await wait(0.02);
        // A newer piece on the same fryer runs its own timer.
        if (grill && (!go.get() || !still_cooking(*grill, batch))) co_return;
        if ((f = fill())) *f += 0.0105;
    }
    // Reached only when no newer piece took over; otherwise the reset, the hiding and the ding are
    // left to that piece's timer.
    if (double* f = fill()) *f = 0;
    if (SceneObject* t = go.get()) t->set_local_scale({0, 0, 0});
    play_sound(find("s_ready"));
}

// Changes the first plate item that passes every test and returns true; later plates stay as they
// are. The item's picture name is its recipe, so adding 'k' to "bm" means switching to the look
// called "bmk".
bool KitchenStation::add_ingredient(const IngredientRule& rule) {
    PlaceHolderManager* c = counter();
    if (!c) return false;
    for (auto& ref : c->Plate) {
        SceneObject* plate = ref.get();
        SceneObject* item = plate ? plate->child(0) : nullptr;
        // A served item in flight would pop back onto its plate after it has been handed over.
        if (!item || item->local_scale().x <= rule.min_scale || c->in_flight(*item)) continue;
        const std::string name = item_name(*item);
        if (!rule.accepted.empty() && std::find(rule.accepted.begin(), rule.accepted.end(), name) == rule.accepted.end())
            continue;
        if (std::find(rule.refused.begin(), rule.refused.end(), name) != rule.refused.end()) continue;
        // The letter may stand anywhere in the name, so an ingredient goes on once whatever was
        // added after it.
        if (name.find(rule.letter) != std::string::npos) continue;
        // ChangeBurger does nothing for a name without a look, so rules that ask for it skip such
        // plates here and try the next.
        if (rule.needs_picture && !has_picture(*c, name + rule.letter)) continue;
        ChangeBurger(*item, name + rule.letter);
        pop(*this, *item, 1.5);  // started last, so it sets the final size
        if (rule.sound) play_sound(find(rule.sound));
        return true;
    }
    return false;
}

bool KitchenStation::lay_on_plate(const AssetRef& look) {
    PlaceHolderManager* c = counter();
    if (!c) return false;
    // The plates' lock suffix comes from the counter, while fry is given its suffix by the caller.
    const std::string suffix = c->plate_suffix();
    for (std::size_t i = 0; i < c->Plate.size(); ++i) {
        SceneObject* plate = c->Plate[i].get();
        SceneObject* item = plate ? plate->child(0) : nullptr;
        if (!item || item->local_scale().x > 0) continue;
        if (!station_open(*this, "Plate", static_cast<int>(i), suffix)) continue;
        hop(*this, *plate);
        if (!look.path.empty()) set_sprite_asset(*item, look.path);
        pop(*this, *item, 1);
        wobble(*this, *item);
        return true;
    }
    return false;
}

void KitchenStation::ChangeBurger(SceneObject& go, const std::string& spName) {
    PlaceHolderManager* c = counter();
    if (!c) return;
    for (const AssetRef& look : c->Burger) {
        if (sprite_name_of(look.path) != spName) continue;
        // Set to 0 only once a matching look is found, so an unknown name leaves the item visible
        // as it was.
        go.set_local_scale({0, 0, 0});
        pop(*this, go, 1);
        set_sprite_asset(go, look.path);
        wobble(*this, go);
        hop(*this, go);
    }
}

// Both parameters are copies, because the script goes on after the button handler has returned.
StepScript KitchenStation::ChipsReady(std::vector<ObjectRef> trays, TrayRules rules) {
    SceneObject* tray = nullptr;
    for (std::size_t i = 0; i < trays.size() && !tray; ++i) {
        SceneObject* t = trays[i].get();
        SceneObject* portion = t ? t->child(0) : nullptr;
        // A tray is full only if portion and tray are both at least 0.2; a portion at 0 on a tray
        // at 1 is due for cooking.
        if (!portion || (portion->local_scale().x >= 0.2 && t->local_scale().x >= 0.2)) continue;
        // The first tray needs no key; the others must have theirs stored as 1.
        if (i > 0 && settings().get_int(lock_key("Chips", static_cast<int>(i), rules.lock_suffix)) != 1) continue;
        tray = t;
    }
    if (!tray) co_return;
    const ObjectHandle handle = tray->handle();
    // If tray 1 starts at 0 s and tray 2 at 2 s, the first finishes at 5 s, sees 2 and leaves the
    // clock alone; the second clears it at 7 s.
    const int fry = ++fries_;
    kitchen_helper(*this).PlaySound("s_fries", 1.5);
    play_particles(find("smoke2"));
    start_script(FriesClock(fry));
    co_await wait(5);
    if ((tray = handle.get())) {
        SceneObject* portion = tray->child(0);
        if (rules.hide_own)
            if (Sprite* s = tray->sprite()) s->enabled = false;
        tweens().scale(*tray, 1, 0.1);
        if (portion) {
            tweens().scale(*portion, 1, 0.1).ease(Ease::OutBack);
            wobble(*this, *portion);
        }
    }
    play_sound(find("s_ready"));
    // Trays started since still cook under the clock.
    if (fry != fries_) co_return;
    SceneObject& clock = find("fries_canvas");
    clock.set_local_scale({0, 0, 0});
    if (double* f = timer_fill(clock)) *f = 0;
}

StepScript KitchenStation::FriesClock(int fry) {
    SceneObject& clock = find("fries_canvas");
    if (!timer_fill(clock)) {
        log().error_once("kitchen|fries_canvas", "the tray clock \"fries_canvas\" has no fill bar");
        co_return;
    }
    const ObjectHandle handle = clock.handle();
    clock.set_local_scale({0.1, 0.1, 0.1});
    *timer_fill(clock) = 0;  // a newer tray starts the clock again
    // Only the newest tray's clock runs; an older one's stops here.
    auto fill = [&] { SceneObject* c = handle.get(); return c && fry == fries_ ? timer_fill(*c) : nullptr; };
    // 77 steps of 0.013 fill the bar in about 3.9 s of waits, inside the 5 s of cooking; it then
    // stays full until ChipsReady hides it.
    for (double* f = fill(); f && *f < 1; f = fill()) {
        co_await wait(0.05);
        // Asked again after the wait: the clock may be gone, or a newer tray may own it, and two
        // scripts adding to one bar would fill it too fast.
        if ((f = fill())) *f += 0.013;
    }
}
