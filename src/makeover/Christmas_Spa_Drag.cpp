/*
 * Turns the dragging of a held spa tool into treatment of the face. Picking a tool up shrinks its
 * hit box to the working tip, and the overlaps of that tip with face spots raise the counters and
 * the progress bar of Christmas_Spa_Script, whose per-frame checks end the treatment. The cotton
 * and the cucumber slices work without spots: they test picture bounds during the drag. Letting go
 * puts back the resting box and silences the tool, from the same table the script reads when it
 * brings the shower in.
 */
#include "makeover/Christmas_Spa_Drag.h"

#include <algorithm>
#include <string>

#include "makeover/Christmas_Spa_Script.h"
#include "platform/scene/playback.h"
#include "platform/game/game.h"
#include "platform/scene/scene.h"
#include "shell/Animation_Script.h"

using namespace tinsel;

TINSEL_BEHAVIOUR(Christmas_Spa_Drag, t) {}

namespace {
// Spot fill steps, sized for 642 soap, 135 towel and 755 mask spots.
constexpr double soap_step = 0.00155763;
constexpr double mask_step = 0.0013245;
// One step per spot fills the bar: 135 * 0.00740741 is about 1. The script ends a towel treatment
// at 120 spots, when the bar stands near 0.89.
constexpr double towel_step = 0.00740741;

// Paired by index with pimple_targets: the cotton tests the target's bounds and fades the pimple
// of the same index.
const char* const pimples[6] = {"Pimple1", "Pimple2", "Pimple3", "Pimple4", "Pimple5", "Pimple6"};
const char* const pimple_targets[6] = {"Pimple1_Ind", "Pimple2_Ind", "Pimple3_Ind",
                                       "Pimple4_Ind", "Pimple5_Ind", "Pimple6_Ind"};

// The working sound of a tool loops while the tool is over the face (strict bounds).
struct FaceRect {
    const char* tool;
    const char* sound;
    // left and bottom are stored as positive distances and negated by the test in dragged(), so
    // the Soap row means -4.2 < x < 3.7 and -1.86 < y < 1.37.
    double left, right, bottom, top;
};
constexpr FaceRect face_rects[] = {
    {"Soap", "Soap_Sound", 4.2, 3.7, 1.86, 1.37},
    {"Cloth", "Towel_Sound", 4.2, 3.64, 1.97, 1.72},
    {"Purple_Stick", "Mask_Sound", 3.9, 4.11, 1.76, 1.59},
    {"Yellow_Stick", "Mask_Sound", 3.9, 3.82, 2.02, 1.45},
};

// Resting hit boxes and working sounds, restored at release.
constexpr SpaResting resting[] = {
    {"Soap", {0, 0}, {1.25, 0.86}, "Soap_Sound"},
    {"Shower", {-4.17232, 0.875792}, {1.739187, 1.578415}, "Shower_Sound"},
    {"Cloth", {0, 0}, {1.15, 1.82}, "Towel_Sound"},
    {"Purple_Stick", {0, 0}, {0.92, 1.28}, "Mask_Sound"},
    {"Yellow_Stick", {0, 0}, {0.71, 1.23}, "Mask_Sound"},
};
}  // namespace

void Christmas_Spa_Drag::awake() {
    Makeover_Drag::awake();
    // Kept as a handle and resolved again at each use by animation(), which gives nullptr once the
    // object or its behaviour is gone.
    if (auto* a = scene().find_behaviour<Animation_Script>()) animation_object_ = a->object().handle();
}

const SpaResting* spa_resting(std::string_view tool) {
    for (const SpaResting& r : resting)
        if (tool == r.tool) return &r;
    return nullptr;
}

Christmas_Spa_Script* Christmas_Spa_Drag::spa() const { return dynamic_cast<Christmas_Spa_Script*>(script()); }

Animation_Script* Christmas_Spa_Drag::animation() const {
    SceneObject* o = animation_object_.get();
    return o ? o->get<Animation_Script>() : nullptr;
}

void Christmas_Spa_Drag::pressed() {
    SceneObject& tool = object();
    // Only the working tip of the tool treats the face.
    const std::string& n = tool.name();
    if (n == "Soap") {
        set_box({0, 0.06}, {0.15, 0.15});
    } else if (n == "Shower") {
        set_box({-5.45, 0.01}, {0.15, 0.15});
        // The shower has no row in face_rects, so its sound starts here and runs until released(),
        // wherever the tool is dragged.
        play_sound(named("Shower_Sound"));
        for (const char* p : {"Shower_Particle1", "Shower_Particle2"})
            play_particles(named(p));
    } else if (n == "Cloth") {
        set_box({0.03, 0.16}, {0.15, 0.15});
    } else if (n == "Purple_Stick") {
        set_box({-0.3, 0.5}, {0.1, 0.1});
    } else if (n == "Yellow_Stick") {
        set_box({-0.14, 0.56}, {0.1, 0.1});
    } else if (n == "Cucumber1" || n == "Cucumber2") {
        if (Sprite* sp = named(n + "_Ind").sprite()) sp->enabled = true;
    }
}

void Christmas_Spa_Drag::dragged(Vec3 p) {
    SceneObject& tool = object();
    const std::string& n = tool.name();
    Vec2 point = p.xy();

    if (n == "Pimple_Remover") {
        Animation_Script* anim = animation();
        if (!anim) return;
        for (const char* name : pimples) {
            SceneObject& pimple = named(name);
            if (pimple.sprite_bounds().contains_strict(point)) anim->startanimation(pimple);
            else anim->stopanim();
        }
        return;
    }
    if (n == "Cotton") {
        for (int i = 0; i < 6; ++i) {
            if (!named(pimple_targets[i]).sprite_bounds().contains_strict(point)) continue;
            // Each drag call inside the target takes 0.01 off the opacity, stopping at 0. From 1.0
            // it takes about 80 calls to come down to the 0.2 that all_pimples_wiped() accepts.
            if (Sprite* sp = named(pimples[i]).sprite()) sp->tint = {1, 1, 1, std::max(0.0, sp->tint.a - 0.01)};
        }
        return;
    }
    if (n == "Cucumber1") {
        // Nothing may touch this behaviour after the call, since a slice that lands removes it;
        // hence the immediate return.
        place_cucumber(named("Cucumber1_Ind"), -3.85, 1.38);
        return;
    }
    if (n == "Cucumber2") {
        place_cucumber(named("Cucumber2_Ind"), -2.86, 1.38);
        return;
    }
    for (const FaceRect& r : face_rects) {
        if (n != r.tool) continue;
        bool over_face = -r.left < p.x && p.x < r.right && -r.bottom < p.y && p.y < r.top;
        // Drag calls repeat while the tool moves, so the loop is started only when silent and does
        // not restart at each call.
        if (over_face) play_sound_if_silent(named(r.sound));
        else stop_sound(named(r.sound));
        return;
    }
}

// Lands a slice once its own position, not the pointer, is strictly inside the target. Losing both
// hit box and drag keeps it from being picked up or counted again, so the script's count of 2
// means both slices are down.
void Christmas_Spa_Drag::place_cucumber(SceneObject& target, double x, double y) {
    SceneObject& slice = object();
    if (!target.sprite_bounds().contains_strict(slice.position().xy())) return;
    if (Sprite* sp = target.sprite()) sp->enabled = false;
    ObjectHandle h = slice.handle();
    // The turn starts 0.3 seconds later, when this behaviour is already gone, so the callback
    // captures only a handle and checks it.
    tweens().move_local(slice, {x, y}, 0.3).on_complete([h] {
        if (SceneObject* o = h.get(); o && o->scene()) o->scene()->tweens().rotate(*o, {0, 0, -51}, 0.5).ease(Ease::OutBack);
    });
    if (Christmas_Spa_Script* s = spa()) ++s->cucumber_count;
    slice.remove_hitbox();
    slice.remove_behaviour(*this);  // last: nothing of this behaviour is used after it
}

void Christmas_Spa_Drag::released() {
    SceneObject& tool = object();
    const std::string& n = tool.name();
    // Tools without a row (the pimple remover, the cotton and the slices) never had their box
    // shrunk by pressed(), so they have nothing to restore.
    if (const SpaResting* r = spa_resting(n)) {
        set_box(r->centre, r->size);
        stop_sound(named(r->sound));
        if (n == "Shower")
            for (const char* p : {"Shower_Particle1", "Shower_Particle2"}) stop_particles(named(p));
    }
    if (n == "Cucumber1" || n == "Cucumber2")
        if (Sprite* sp = named(n + "_Ind").sprite()) sp->enabled = false;
}

// Tool and spot tag together choose the counter. The same mask spots serve several treatments:
// tagged "mask" they count for the sticks and the second shower, and retagged "mask2" they count
// for the last one, so a finished counter is not raised again.
void Christmas_Spa_Drag::on_overlap_begin(HitBox&, SceneObject& spot) {
    Christmas_Spa_Script* s = spa();
    if (!s) return;
    const std::string& n = object().name();
    const std::string& tag = spot.tag();
    // Taking removes the spot (its patch goes with it); touching shows its patch and
    // disables its box. Either way a spot counts once per treatment.
    auto take = [&](int& counter, double step) {
        spot.set_active(false);
        ++counter;
        s->add_progress(step);
    };
    auto touch = [&](int& counter, double step) {
        if (SceneObject* patch = spot.child(0)) patch->set_active(true);
        if (HitBox* h = spot.hitbox()) h->enabled = false;
        ++counter;
        s->add_progress(step);
    };
    if (n == "Soap") {
        if (tag == "Soap") take(s->soap_count, soap_step);
    } else if (n == "Shower") {
        if (tag == "Soap") touch(s->shower_count, soap_step);
        else if (tag == "mask") touch(s->shower_count2, mask_step);
        else if (tag == "mask2") touch(s->shower_count3, mask_step);
    } else if (n == "Cloth") {
        if (tag == "cloth") touch(s->cloth_count, towel_step);
        else if (tag == "mask") touch(s->cloth_count2, towel_step);
        else if (tag == "mask2") touch(s->cloth_count3, towel_step);
    } else if (n == "Purple_Stick") {
        if (tag == "mask") take(s->purple_count, mask_step);
    } else if (n == "Yellow_Stick") {
        if (tag == "mask") take(s->yellow_count, mask_step);
    }
}
