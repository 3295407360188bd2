/*
 * Moves a makeover tool with the pointer and puts it back at release. The press stores two things
 * the later events depend on: the offset between tool and pointer, and the place to return to.
 * Each event also runs its optional callback and then a hook for the derived tool.
 */
#include "makeover/Makeover_Drag.h"

#include <optional>
#include <string>

#include "makeover/Makeover_Script.h"
#include "platform/game/game.h"
#include "platform/scene/playback.h"
#include "platform/scene/scene.h"

using namespace tinsel;

void Makeover_Drag::awake() {
    game().input().multi_touch = false;
    if (auto* s = scene().find_behaviour<Makeover_Script>()) script_object_ = s->object().handle();
}

Makeover_Script* Makeover_Drag::script() const {
    SceneObject* o = script_object_.get();
    return o ? o->get<Makeover_Script>() : nullptr;
}

SceneObject& Makeover_Drag::named(std::string_view name) const {
    if (Makeover_Script* s = script()) return s->named(name);
    return find(name);
}

void Makeover_Drag::set_box(Vec2 centre, Vec2 size) {
    if (HitBox* h = object().hitbox()) {
        h->centre = centre;
        h->size = size;
    }
}

Vec3 Makeover_Drag::resting_place() {
    SceneObject& tool = object();
    // Grabbed while it still slides in: the finger has it now, and it rests where the slide
    // was taking it, not half way there.
    const std::string id = Makeover_Script::slide_id(tool);
    const std::optional<Vec3> landing = tweens().end_value(id);
    if (!landing) return tool.position();
    tweens().kill(id);
    Vec2 local{landing->x, landing->y};
    // The slide's end is in the parent's space while `pos` is in world units, so it goes through
    // the parent's matrix: a landing at (1, 0) under a parent shifted by (2, 0) rests at (3, 0).
    Vec2 world = tool.parent() ? tool.parent()->world_matrix().apply(local) : local;
    return {world.x, world.y, tool.position().z};
}

void Makeover_Drag::on_pointer_down(const PointerEvent& e) {
    SceneObject& tool = object();
    offset = tool.position() - Vec3(e.world);
    if (ActionDownEvent) ActionDownEvent();
    pos = resting_place();
    play_sound(named("Down_Sound"));
    pressed();
}

void Makeover_Drag::on_pointer_drag(const PointerEvent& e) {
    Vec3 p = Vec3(e.world) + offset;
    object().set_position(p);
    if (ActionMoveEvent) ActionMoveEvent();
    dragged(p);
}

void Makeover_Drag::on_pointer_up(const PointerEvent&) {
    // The callback still finds the tool where it was dropped; released() runs once it is back at
    // `pos`.
    if (ActionUpEvent) ActionUpEvent();
    play_sound(named("Up_Sound"));
    object().set_position(pos);
    released();
}
