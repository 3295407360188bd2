/*
 * Finds where an overlay object is drawn and clipped by walking up its parents and adding the
 * shift of each scroll view on the way.
 */
#include "platform/overlay/scroll.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/scene_object.h"

namespace tinsel {

namespace {
// Position 1 gives no shift and 0 the full travel: content 1000 high in a 400 view, at position
// 0.25 and scale 1, moves up 0.75 * 600 = 450.
double own_shift(const SceneObject& view) {
    const ScrollView& sv = *const_cast<SceneObject&>(view).scroll_view();
    double travel = std::max(1.0, sv.content_height - sv.size.y);
    return (1 - sv.position) * travel * std::abs(view.world_scale().y);
}
}  // namespace

double scroll_shift(const SceneObject& o) {
    double shift = 0;
    for (const SceneObject* p = o.parent(); p; p = p->parent())
        if (const_cast<SceneObject*>(p)->scroll_view()) shift += own_shift(*p);
    return shift;
}

Rect drawn_overlay_rect(const SceneObject& o) {
    Rect r = o.overlay_rect();
    double dy = scroll_shift(o);
    return {{r.min.x, r.min.y + dy}, {r.max.x, r.max.y + dy}};
}

bool inside_scroll_clips(const SceneObject& o, Vec2 p) {
    for (const SceneObject* v = o.parent(); v; v = v->parent())
        if (const_cast<SceneObject*>(v)->scroll_view() && !drawn_overlay_rect(*v).contains(p)) return false;
    return true;
}

}  // namespace tinsel
