/*
 * Answers questions about a scene's objects by name or pattern, reading them without changing
 * them. Lookups of a single name go through find_shown, which may hand back a hidden object when
 * no shown one has that name. Queries that must say nothing about hidden objects therefore test
 * its result with shown again, while scale and local report on it either way.
 */
#include "platform/scene/scene_view.h"

#include <cmath>

namespace tinsel {

namespace {

bool glob(const char* p, const char* s) {
    for (; *p; ++p, ++s) {
        if (*p == '*') {
            // Tries the rest of the pattern against each tail of s, the empty one included, so
            // "a*" matches "a". For "s*r" and "star", "r" fails on "tar" and "ar", then matches
            // "r".
            for (const char* t = s;; ++t) {
                if (glob(p + 1, t)) return true;
                if (!*t) return false;
            }
        }
        if (!*s || (*p != '?' && *p != *s)) return false;
    }
    return !*s;
}

}  // namespace

bool name_matches(const std::string& pattern, const std::string& name) { return glob(pattern.c_str(), name.c_str()); }

bool SceneView::shown(const SceneObject& o) {
    if (!o.active_in_hierarchy()) return false;
    // An object with neither sprite nor image passes, so plain holders can count as shown.
    if ((o.sprite() && !o.sprite()->enabled) || (o.image() && !o.image()->enabled)) return false;
    const Vec3 s = o.world_scale();
    // World scale lets a shrunken parent hide its children, and abs keeps mirrored objects shown;
    // exactly 0.01 is hidden.
    return std::abs(s.x) > 0.01 && std::abs(s.y) > 0.01;
}

SceneObject* SceneView::find_shown(const std::string& name) const {
    SceneObject* first = scene_.find(name);
    if (!first || shown(*first)) return first;
    SceneObject* other = nullptr;
    scene_.for_each([&](SceneObject& o) {
        // The walk carries on after a match, so the test on other keeps the first shown one.
        if (!other && o.name() == name && shown(o)) other = &o;
    });
    return other ? other : first;
}

bool SceneView::shown(const std::string& name) const {
    SceneObject* o = find_shown(name);
    return o && shown(*o);
}

bool SceneView::seen(const SceneObject& o) {
    if (!o.active_in_hierarchy()) return false;
    if (shown(o)) return true;
    // Looks at direct children only; a shown grandchild doesn't count.
    for (std::size_t i = 0; i < o.child_count(); ++i)
        if (shown(*o.child(i))) return true;
    return false;
}

std::string SceneView::sprite(const std::string& name) const {
    SceneObject* o = find_shown(name);
    if (!o || !shown(*o)) return "";
    if (o->sprite()) return o->sprite()->sprite_name();
    if (o->image()) return sprite_name_of(o->image()->asset);
    return "";
}

Vec3 SceneView::scale(const std::string& name) const {
    SceneObject* o = find_shown(name);
    return o ? o->local_scale() : Vec3{};
}

Vec3 SceneView::local(const std::string& name) const {
    SceneObject* o = find_shown(name);
    return o ? o->local_position() : Vec3{};
}

std::vector<std::string> SceneView::shown_matching(const std::string& pattern) const {
    std::vector<std::string> out;
    scene_.for_each([&](SceneObject& o) {
        if (name_matches(pattern, o.name()) && shown(o)) out.push_back(o.name());
    });
    return out;
}

std::vector<std::string> SceneView::child_sprites(const std::string& name) const {
    std::vector<std::string> out;
    SceneObject* o = find_shown(name);
    if (!o || !shown(*o)) return out;
    for (std::size_t i = 0; i < o->child_count(); ++i) {
        SceneObject* c = o->child(i);
        if (c->active_in_hierarchy() && c->sprite()) out.push_back(c->sprite()->sprite_name());
    }
    return out;
}

std::vector<std::string> SceneView::children(const std::string& name) const {
    std::vector<std::string> out;
    SceneObject* o = find_shown(name);
    if (!o || !shown(*o)) return out;
    for (std::size_t i = 0; i < o->child_count(); ++i)
        if (o->child(i)->active_in_hierarchy()) out.push_back(o->child(i)->name());
    return out;
}

}  // namespace tinsel
