/*
 * Gives the kitchens their shared item matching, small animations and fallbacks for absent scene
 * parts. Pops and hops are tweens tagged per object, which lets later calls find, skip or end the
 * one already running. Absent labels, behaviours and Helpers are logged once and play goes on.
 */
#include "kitchen/kitchen_ops.h"

#include <algorithm>

#include "platform/scene/behaviour.h"
#include "platform/scene/scene_object.h"
#include "platform/services/log.h"
#include "platform/services/settings.h"
#include "platform/scene/tweens.h"
#include "shell/Helper.h"

using namespace tinsel;

std::string item_name(const SceneObject& o) { return o.sprite() ? o.sprite()->sprite_name() : std::string(); }

// Compares sorted copies, so "bbto" matches "bbot", while "bbt" and "btt" differ because repeats
// count. An empty item matches nothing, not even an empty slot.
bool same_item(std::string_view item, std::string_view slot) {
    if (item.empty() || item.size() != slot.size()) return false;
    if (item == slot) return true;
    std::string a(item), b(slot);
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

std::string pop_id(const SceneObject& o) { return "pop#" + std::to_string(o.handle().index()); }

void pop(Behaviour& b, SceneObject& o, double to) { b.tweens().scale(o, to, 0.2).ease(Ease::OutBack).id(pop_id(o)); }

// An image wins over a sprite when an object has both. The pointer leads into that component, so
// it must not outlive it.
double* sprite_fill(SceneObject& o) {
    if (Image* i = o.image()) return &i->fill;
    return o.sprite() ? &o.sprite()->fill : nullptr;
}

double* timer_fill(SceneObject& timer) {
    SceneObject* frame = timer.child(0);
    SceneObject* bar = frame ? frame->child(1) : nullptr;
    return bar ? sprite_fill(*bar) : nullptr;
}

namespace {
// Kept apart from pop_id, so ending a hop leaves a pop on the same object running.
std::string hop_id(const SceneObject& o) { return "hop#" + std::to_string(o.handle().index()); }
}  // namespace

void hop(Behaviour& b, SceneObject& o) {
    // Mid-hop its position is up in the air: a second hop started now would land it there, and
    // quick taps would walk it up off its plate.
    const std::string id = hop_id(o);
    if (b.tweens().is_tweening(id)) return;
    b.tweens().jump_local(o, o.local_position(), 0.5, 1, 0.1).id(id);
}

// Lets a caller move an item on from its true resting place, not from a point in mid-air.
Vec3 land(Behaviour& b, SceneObject& o) {
    const std::string id = hop_id(o);
    const std::optional<Vec3> landing = b.tweens().end_value(id);
    if (!landing) return o.local_position();
    // The hop is ended before the position is set; left running, it would go on moving the object
    // afterwards.
    b.tweens().kill(id);
    o.set_local_position(*landing);
    return *landing;
}

// Takes a handle and looks the object up again after the wait, because it may be gone by then.
StepScript JellyAffect(ObjectHandle go) {
    if (SceneObject* o = go.get())
        if (Sprite* s = o->sprite()) s->jelly = true;
    co_await wait(0.5);
    if (SceneObject* o = go.get())
        if (Sprite* s = o->sprite()) s->jelly = false;
}

void wobble(Behaviour& b, SceneObject& o) { b.start_script(JellyAffect(o.handle())); }

void set_text(Behaviour& b, SceneObject& o, const std::string& text) {
    if (Label* l = o.label()) l->text = text;
    else b.log().error_once("kitchen|label|" + o.name(), "\"" + o.name() + "\" has no label");
}

// Returns a reference, so callers need no null check: an absent Helper is added to the caller's
// own object.
Helper& kitchen_helper(Behaviour& b) {
    if (Helper* h = Helper::Instance()) return *h;
    b.log().error_once("kitchen|Helper", "kitchen scene has no Helper; " + b.type_name() + " adds one");
    return b.object().add_behaviour<Helper>();
}

void report_missing_behaviour(Behaviour& b, const char* type_name) {
    b.log().error_once(std::string("kitchen|behaviour|") + type_name,
                       b.type_name() + ": the scene has no " + type_name);
}
