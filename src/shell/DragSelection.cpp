/*
 * Moves its object with the pointer by keeping the distance measured at the press, and tells
 * listeners about press, move and release. A drag relies on the press before it having set that
 * offset.
 */
#include "shell/DragSelection.h"

#include "platform/content/registry.h"
#include "platform/game/game.h"

TINSEL_BEHAVIOUR(DragSelection, t) {}

namespace {
constexpr double bg_y = 1.06;
constexpr double bg_limit = 2.49;
}  // namespace

void DragSelection::fire(const std::vector<std::function<void()>>& listeners) {
    // Copied: a listener may add or remove listeners.
    auto copy = listeners;
    for (auto& fn : copy)
        if (fn) fn();
}

void DragSelection::on_pointer_down(const tinsel::PointerEvent& e) {
    // An object at x 2 pressed at x 3 gets the offset -1, so dragging to x 5 puts it at 4 and it
    // does not jump to the pointer.
    offset = object().position() - tinsel::Vec3(e.world);
    game().input().cursor_visible = true;
    fire(ActionDownEvent);
}

void DragSelection::on_pointer_drag(const tinsel::PointerEvent& e) {
    object().set_position(tinsel::Vec3(e.world) + offset);
    fire(ActionMoveEvent);
    // The limits apply after the move listeners have run, so those see the background's position
    // before it is clamped. The drag is in world space, the limits are in the parent's; y is
    // pinned and z kept.
    if (object().name() == "bg") {
        double x = object().local_position().x;
        if (x < -bg_limit) x = -bg_limit;
        if (x > bg_limit) x = bg_limit;
        object().set_local_position({x, bg_y, object().local_position().z});
    }
}

void DragSelection::on_pointer_up(const tinsel::PointerEvent&) {
    game().input().cursor_visible = true;
    fire(ActionUpEvent);
}
