/*
 * Gives each nail tool its working tip and turns what that tip touches into progress. Pressing a
 * tool shrinks its hit box to the tip and releasing it restores the full box, while the nails
 * script is told of both. A touch changes the spot or nail tip and adds to a counter in the nails
 * script, whose update decides when a step is finished. Tools and tips are recognised by object
 * name, so the tables here must agree with the scene.
 */
#include "makeover/Christmas_Nails_Drag.h"

#include <cstring>

#include "makeover/Christmas_Nails_Script.h"
#include "platform/scene/scene.h"

using namespace tinsel;

TINSEL_BEHAVIOUR(Christmas_Nails_Drag, t) {}

namespace {
// tip_side is the side of a square box centred on tip_centre, measured from the tool's own centre.
// Nail_Cutter thus goes from a 1.71 by 2.2 box at rest to a 0.2 square at (0.58, -0.86) when held.
struct Tool {
    const char* name;
    double tip_side;
    Vec2 tip_centre;
    Vec2 resting;  ///< centred on the tool
    bool zooms;    ///< the camera comes closer while it is held
    Christmas_Nails_Drag::Pointing hand;
};
// The sponge cleans with all of the face a child sees (a square just inside its 0.76 disc),
// so a nail it covers is cleaned; the other tips stay small, they work one tip or spot at a time.
constexpr Tool tools[] = {
    {"Nail_Cleaner", 0.6, {0, 0}, {0.79, 0.79}, true, {{0.4, -0.05}, 90}},
    {"Nail_Cutter", 0.2, {0.58, -0.86}, {1.71, 2.2}, false, {{0.45, -0.45}, 90}},
    {"Nail_Remover", 0.2, {-0.22, 0.22}, {1.23, 1.06}, false, {{0.55, -0.25}, 90}},
    {"Nail_Polish", 0.06, {0.015, -0.43}, {0.43, 0.92}, true, {{0.22, 0.15}, 90}},
};

// Returns null for an object that is not a tool; callers then do nothing or fall back to a
// default.
const Tool* tool_named(std::string_view name) {
    for (const Tool& t : tools)
        if (name == t.name) return &t;
    return nullptr;
}

// Where each picked tip is lifted to before it falls (local to its parent).
struct Lift {
    const char* tip;
    Vec2 to;
};
constexpr Lift lifts[] = {
    {"Hand1_Remove1", {0.06, 0.766}},  {"Hand1_Remove2", {-0.05, -0.06}}, {"Hand1_Remove3", {-0.03, -0.3}},
    {"Hand1_Remove4", {-0.13, -0.46}}, {"Hand1_Remove5", {-0.29, -1.7}},  {"Hand2_Remove1", {-0.078, 0.785}},
    {"Hand2_Remove2", {0.05, -0.06}},  {"Hand2_Remove3", {0.04, -0.3}},   {"Hand2_Remove4", {0.12, -0.46}},
    {"Hand2_Remove5", {0.27, -1.7}},
};

// Also serves as the test for being a nail tip: a null result makes the cutter and the remover
// ignore the thing they touched.
const Lift* lift_of(std::string_view tip) {
    for (const Lift& l : lifts)
        if (tip == l.tip) return &l;
    return nullptr;
}
}  // namespace

Vec2 Christmas_Nails_Drag::resting_size(std::string_view tool) {
    const Tool* t = tool_named(tool);
    return t ? t->resting : Vec2{1, 1};
}

const Christmas_Nails_Drag::Pointing* Christmas_Nails_Drag::pointing(std::string_view tool) {
    const Tool* t = tool_named(tool);
    return t ? &t->hand : nullptr;
}

// Null when the owning script is not the nails script; the callers then skip their calls to it.
Christmas_Nails_Script* Christmas_Nails_Drag::nails() const {
    return dynamic_cast<Christmas_Nails_Script*>(script());
}

void Christmas_Nails_Drag::pressed() {
    const Tool* t = tool_named(object().name());
    if (!t) return;
    set_box(t->tip_centre, {t->tip_side, t->tip_side});
    Christmas_Nails_Script* s = nails();
    if (!s) return;
    s->tool_held(true);
    if (t->zooms) s->camera_zoom_in();
}

void Christmas_Nails_Drag::released() {
    const Tool* t = tool_named(object().name());
    if (!t) return;
    // The full box comes back so the tool can be picked up anywhere on its body, not only by its
    // tip.
    set_box({0, 0}, t->resting);
    Christmas_Nails_Script* s = nails();
    if (!s) return;
    s->tool_held(false);
    if (t->zooms) s->camera_zoom_out();
}

void Christmas_Nails_Drag::on_overlap_begin(HitBox&, SceneObject& thing) {
    Christmas_Nails_Script* s = nails();
    if (!s) return;
    const std::string& tool = object().name();
    if (tool == "Nail_Cleaner" && thing.tag() == "nails") {
        if (SceneObject* patch = thing.child(0)) patch->set_active(true);
        // A cleaned spot must not be touched twice, or nails_count would reach its total with
        // spots still dirty.
        if (HitBox* h = thing.hitbox()) h->enabled = false;
        ++s->nails_count;
    } else if (tool == "Nail_Polish" && thing.tag() == "nails") {
        // Switching off the whole spot also keeps it from being counted again; choosing a new
        // colour switches it back on.
        thing.set_active(false);
        ++s->polish_count;
    } else if (tool == "Nail_Cutter" && lift_of(thing.name())) {
        // Off until the remover step turns all tip boxes on again, so one tip counts once per
        // tool.
        if (HitBox* h = thing.hitbox()) h->enabled = false;
        if (Sprite* sp = thing.sprite()) sp->enabled = true;
        s->nail_cutter_anim_calling();
        ++s->nail_cut;
    } else if (tool == "Nail_Remover" && lift_of(thing.name())) {
        pick_off(thing);
        ++s->nail_remove;
    }
}

// The tip must be listed in lifts, since the result is used unchecked; on_overlap_begin has tested
// that. Hand1_Remove1 hops to (0.06, 0.766) in 0.3 seconds, then drops to (0.06, -8.03) in another
// 0.3.
void Christmas_Nails_Drag::pick_off(SceneObject& tip) {
    if (HitBox* h = tip.hitbox()) h->enabled = false;
    Vec2 to = lift_of(tip.name())->to;
    // The callback runs after the hop, when the tip may be gone, so it keeps a handle and looks
    // the object up again instead of holding a reference.
    ObjectHandle h = tip.handle();
    tweens().jump_local(tip, {to.x, to.y, tip.local_position().z}, 1, 1, 0.3).on_complete([h, to] {
        if (SceneObject* o = h.get(); o && o->scene())
            o->scene()->tweens().move_local(*o, {to.x, -8.03, o->local_position().z}, 0.3);
    });
}
