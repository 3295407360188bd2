#include "kitchen/KitchenStation.h"

#include <algorithm>
#include <utility>

#include "kitchen/PlaceHolderManager.h"
#include "kitchen/kitchen_ops.h"
#include "platform/scene/playback.h"
#include "platform/services/log.h"
#include "platform/services/settings.h"
#include "shell/Helper.h"
#include "platform/scene/sprite_assets.h"
#include "platform/tween/tweens.h"

using namespace tinsel;

PlaceHolderManager* KitchenStation::counter() {
    return scene_single<PlaceHolderManager>(*this, "PlaceHolderManager");
}

bool KitchenStation::still_cooking(const SceneObject& grill, int batch) const {
    auto it = batches_.find(grill.handle().index());
    return it != batches_.end() && it->second == batch;
}

bool KitchenStation::fry(const std::string& lock_suffix, const AssetRef& raw, const CookScript& cook) {
    PlaceHolderManager* c = counter();
    if (!c) return false;
    for (std::size_t i = 0; i < c->Grill.size(); ++i) {
        SceneObject* grill = c->Grill[i].get();
        if (!grill || grill->local_scale().x > 0) continue;
        if (!station_open(*this, "Grill", static_cast<int>(i), lock_suffix)) continue;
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
    if (SceneObject* timer = grill->child(0)) start_script(GrillTimer(timer->handle()));
    co_await wait(3);
    // A piece taken off early, or a new one put on since, is not this cook's to finish.
    if (!(grill = go.get()) || !still_cooking(*grill, batch) || grill->local_scale().x <= 0) co_return;
    if (pop_anew) {
        grill->set_local_scale({0, 0, 0});
        pop(*this, *grill, 1);
        wobble(*this, *grill);
        play_sound(find("s_fry"));
        hop(*this, *grill);
        if (!cooked.path.empty()) set_sprite_asset(*grill, cooked.path);
        co_return;
    }
    play_sound(find("s_fry"));
    if (!cooked.path.empty()) set_sprite_asset(*grill, cooked.path);
    hop(*this, *grill);
    wobble(*this, *grill);
}

namespace {
// The fill fraction of a clock's bar (a world sprite or an overlay image), or null once gone.
double* fill_of(ObjectHandle bar) {
    SceneObject* b = bar.get();
    if (!b) return nullptr;
    if (b->image()) return &b->image()->fill;
    return b->sprite() ? &b->sprite()->fill : nullptr;
}
}  // namespace

StepScript KitchenStation::GrillTimer(ObjectHandle go) {
    SceneObject* timer = go.get();
    SceneObject* frame = timer ? timer->child(0) : nullptr;
    SceneObject* bar = frame ? frame->child(1) : nullptr;
    SceneObject* grill = timer ? timer->parent() : nullptr;
    if (!bar || !(bar->sprite() || bar->image())) {
        if (timer) log().error_once("kitchen|timer|" + timer->name(), "cooking timer \"" + timer->name() + "\" has no fill bar");
        co_return;
    }
    const int batch = grill ? batches_[grill->handle().index()] : 0;
    const ObjectHandle bar_handle = bar->handle();
    auto fill = [&bar_handle] { return fill_of(bar_handle); };
    timer->set_local_scale({0.05, 0.05, 0.05});
    if (double* f = fill()) *f = 0;
    while (true) {
        double* f = fill();
        if (!f || *f >= 1) break;
        co_await wait(0.02);
        // A newer piece on the same fryer runs its own timer.
        if (grill && (!go.get() || !still_cooking(*grill, batch))) co_return;
        if ((f = fill())) *f += 0.0105;
    }
    if (double* f = fill()) *f = 0;
    if (SceneObject* t = go.get()) t->set_local_scale({0, 0, 0});
    play_sound(find("s_ready"));
}

bool KitchenStation::add_ingredient(const IngredientRule& rule) {
    PlaceHolderManager* c = counter();
    if (!c) return false;
    for (auto& ref : c->Plate) {
        SceneObject* plate = ref.get();
        SceneObject* item = plate ? plate->child(0) : nullptr;
        if (!item || item->local_scale().x <= rule.min_scale) continue;
        const std::string name = item_name(*item);
        if (!rule.accepted.empty() && std::find(rule.accepted.begin(), rule.accepted.end(), name) == rule.accepted.end())
            continue;
        if (std::find(rule.refused.begin(), rule.refused.end(), name) != rule.refused.end()) continue;
        if (name.find(rule.letter) != std::string::npos) continue;
        ChangeBurger(*item, name + rule.letter);
        pop(*this, *item, 1.5);  // started last, so it sets the final size
        if (rule.sound) play_sound(find(rule.sound));
        return true;
    }
    return false;
}

void KitchenStation::ChangeBurger(SceneObject& go, const std::string& spName) {
    PlaceHolderManager* c = counter();
    if (!c) return;
    for (const AssetRef& look : c->Burger) {
        if (sprite_name_of(look.path) != spName) continue;
        go.set_local_scale({0, 0, 0});
        pop(*this, go, 1);
        set_sprite_asset(go, look.path);
        wobble(*this, go);
        hop(*this, go);
    }
}

StepScript KitchenStation::ChipsReady(std::vector<ObjectRef> trays, std::string lock_suffix, bool hide_own) {
    SceneObject* tray = nullptr;
    std::size_t index = 0;
    for (; index < trays.size(); ++index) {
        SceneObject* t = trays[index].get();
        SceneObject* portion = t ? t->child(0) : nullptr;
        if (!portion) continue;
        if (index > 0 && settings().get_int(lock_key("Chips", static_cast<int>(index), lock_suffix)) != 1) continue;
        if (portion->local_scale().x < 0.2 || t->local_scale().x < 0.2) {
            tray = t;
            break;
        }
    }
    if (!tray) co_return;
    const ObjectHandle handle = tray->handle();
    kitchen_helper(*this).PlaySound("s_fries", 1.5);
    play_particles(find("smoke2"));
    start_script(FriesClock());
    co_await wait(5);
    if ((tray = handle.get())) {
        SceneObject* portion = tray->child(0);
        if (hide_own)
            if (Sprite* s = tray->sprite()) s->enabled = false;
        tweens().scale(*tray, 1, 0.1);
        if (portion) {
            tweens().scale(*portion, 1, 0.1).ease(Ease::OutBack);
            wobble(*this, *portion);
        }
    }
    play_sound(find("s_ready"));
    SceneObject& clock = find("fries_canvas");
    clock.set_local_scale({0, 0, 0});
    SceneObject* frame = clock.child(0);
    if (SceneObject* bar = frame ? frame->child(1) : nullptr)
        if (double* f = fill_of(bar->handle())) *f = 0;
}

StepScript KitchenStation::FriesClock() {
    SceneObject& clock = find("fries_canvas");
    SceneObject* frame = clock.child(0);
    SceneObject* bar = frame ? frame->child(1) : nullptr;
    if (!bar || !fill_of(bar->handle())) {
        log().error_once("kitchen|fries_canvas", "the tray clock \"fries_canvas\" has no fill bar");
        co_return;
    }
    const ObjectHandle bar_handle = bar->handle();
    clock.set_local_scale({0.1, 0.1, 0.1});
    for (double* f = fill_of(bar_handle); f && *f < 1; f = fill_of(bar_handle)) {
        co_await wait(0.05);
        if ((f = fill_of(bar_handle))) *f += 0.013;
    }
}
