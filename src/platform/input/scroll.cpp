#include "platform/input/scroll.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/scene_object.h"

namespace tinsel {

namespace {
// Overlay units the content moves between the top and the bottom of the list, as drawn.
double drawn_travel(const SceneObject& view, const ScrollView& sv) {
    return std::max(1.0, sv.content_height - sv.size.y) * std::abs(view.world_scale().y);
}

double own_shift(const SceneObject& view) {
    const ScrollView& sv = *const_cast<SceneObject&>(view).scroll_view();
    return (1 - sv.position) * drawn_travel(view, sv);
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

SceneObject* enclosing_scroll_view(SceneObject& o) {
    for (SceneObject* p = o.parent(); p; p = p->parent())
        if (p->scroll_view()) return p;
    return nullptr;
}

void scroll_by(SceneObject& view, double dy) {
    ScrollView* sv = view.scroll_view();
    if (!sv) return;
    // A view shrunk to nothing (a panel popping in from scale 0) has no travel to move along.
    double travel = drawn_travel(view, *sv);
    if (!(travel > 1e-9) || !std::isfinite(dy)) return;
    // Position 1 = top: the content dragged up shows more of the bottom.
    sv->position = std::clamp(sv->position - dy / travel, 0.0, 1.0);
}

}  // namespace tinsel
