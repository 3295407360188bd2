/*
 * Moves an object with the pointer and puts it back on release, telling subscribers at each stage.
 */
#include "making/Drag.h"

#include "platform/game/game.h"
#include "platform/scene/scene_object.h"

TINSEL_BEHAVIOUR(Drag, t) {}

void Drag::on_pointer_down(const tinsel::PointerEvent& event) {
    // Keeping the grab distance stops a jump: object x 3 pressed at 2.5 gives 0.5, so pointer 4
    // places it at 4.5.
    offset = object().position() - tinsel::Vec3(event.world);
    pos = object().position();
    game().input().cursor_visible = true;
    ActionDownEvent.fire();
}

void Drag::on_pointer_drag(const tinsel::PointerEvent& event) {
    object().set_position(tinsel::Vec3(event.world) + offset);
    ActionMoveEvent.fire();
}

void Drag::on_pointer_up(const tinsel::PointerEvent&) {
    game().input().cursor_visible = true;
    // The object is home again before subscribers hear of the release.
    object().set_position(pos);
    ActionUpEvent.fire();
}
