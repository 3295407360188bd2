#pragma once
#include <string>
#include <vector>

#include "platform/scene/scene.h"

namespace tinsel {

/// What a child can see of a scene's objects, by name: read-only. Of objects sharing a name (one
/// shelf shown of several), the one shown is the one seen.
class SceneView {
public:
    explicit SceneView(Scene& scene) : scene_(scene) {}
    /// Active, drawn and not scaled away.
    bool shown(const std::string& name) const;
    /// The same for one object (names need not be unique: two panels may both hold a "star").
    static bool shown(const SceneObject& o);
    /// Shown, or holding a shown child: a holder whose own picture hides under what it holds
    /// (a soup bowl) is still there to press.
    static bool seen(const SceneObject& o);
    /// The picture it shows ("" for none or when not shown).
    std::string sprite(const std::string& name) const;
    Vec3 scale(const std::string& name) const;
    Vec3 local(const std::string& name) const;
    /// The shown objects whose names match `pattern`, in scene order.
    std::vector<std::string> shown_matching(const std::string& pattern) const;
    /// The pictures a shown object's shown children show (a shopping list).
    std::vector<std::string> child_sprites(const std::string& name) const;
    /// The names of a shown object's shown children, in order (the items of an open panel).
    std::vector<std::string> children(const std::string& name) const;

private:
    /// The shown one of the objects called `name` (names need not be unique), else the first.
    SceneObject* find_shown(const std::string& name) const;
    Scene& scene_;
};

/// True when `name` matches the glob `pattern` (`*` any run, `?` one character).
bool name_matches(const std::string& pattern, const std::string& name);

}  // namespace tinsel
