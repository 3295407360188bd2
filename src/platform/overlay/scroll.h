#pragma once
#include "platform/scene/types.h"

namespace tinsel {

class SceneObject;

/// How far the scroll views above `o` move it, overlay units (y up). The drawing does the same.
double scroll_shift(const SceneObject& o);
/// `o`'s overlay rectangle where it is drawn: moved by the scroll views above it.
Rect drawn_overlay_rect(const SceneObject& o);
/// True when overlay point `p` is inside every scroll view that clips `o` (so `o` is visible there).
bool inside_scroll_clips(const SceneObject& o, Vec2 p);

}  // namespace tinsel
