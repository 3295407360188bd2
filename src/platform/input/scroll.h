#pragma once
#include "platform/scene/types.h"

namespace tinsel {

class SceneObject;

/// How far a press on a scroll view's content may move, overlay units, and still be a tap: past
/// it the press scrolls the list and selects nothing.
inline constexpr double scroll_slop = 12;

/// How far the scroll views above `o` move it, overlay units (y up). The drawing does the same.
double scroll_shift(const SceneObject& o);
/// `o`'s overlay rectangle where it is drawn: moved by the scroll views above it.
Rect drawn_overlay_rect(const SceneObject& o);
/// True when overlay point `p` is inside every scroll view that clips `o` (so `o` is visible there).
bool inside_scroll_clips(const SceneObject& o, Vec2 p);
/// The nearest scroll view above `o` (whose content `o` is part of), or null.
SceneObject* enclosing_scroll_view(SceneObject& o);
/// Moves the content of scroll view `view` by `dy` overlay units as drawn (y up: a finger moving
/// up carries the content up, towards the bottom of the list), within the list's ends.
void scroll_by(SceneObject& view, double dy);

}  // namespace tinsel
