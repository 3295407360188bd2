#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/widgets.h"
#include "platform/scene/components.h"
#include "platform/scene/handle.h"
#include "platform/scene/types.h"

namespace tinsel {

class Behaviour;
class Scene;
struct BehaviourType;

/// The registered type of behaviour class T (set by TINSEL_BEHAVIOUR), so behaviours added by
/// code know their scene-file name, handlers and how to copy themselves.
template <class T>
inline const BehaviourType* registered_type_of = nullptr;

/// A named node of the scene tree with a transform, optional components and behaviours.
/// Owned by its parent (or by the scene for roots); reach it from outside through a handle.
class SceneObject {
public:
    explicit SceneObject(std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& name() const { return name_; }
    void set_name(std::string name);
    const std::string& tag() const { return tag_; }
    void set_tag(std::string tag) { tag_ = std::move(tag); }
    ObjectHandle handle() const { return handle_; }
    Scene* scene() const { return scene_; }

    // Activation. Changing it sends on_enable / on_disable to the behaviours whose
    // active-in-hierarchy state changes, parent before children.
    bool active_self() const { return active_; }
    bool active_in_hierarchy() const;
    void set_active(bool active);

    // Tree.
    SceneObject* parent() const { return parent_; }
    std::size_t child_count() const { return children_.size(); }
    SceneObject* child(std::size_t index) const;
    const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
    SceneObject& add_child(std::unique_ptr<SceneObject> child);
    /// Child by name (direct children only), or nullptr.
    SceneObject* child_named(std::string_view name) const;
    /// True when some ancestor (or this object) carries the overlay Canvas.
    bool on_canvas() const;

    // Transform. Local values are relative to the parent; rotation is Euler degrees x/y/z.
    Vec3 local_position() const { return local_position_; }
    void set_local_position(Vec3 p);
    Vec3 local_rotation() const { return local_rotation_; }
    void set_local_rotation(Vec3 r);
    Vec3 local_scale() const { return local_scale_; }
    void set_local_scale(Vec3 s);
    /// World position (z is the sum of local z values).
    Vec3 position() const;
    void set_position(Vec3 world);
    /// World rotation about z in degrees (sum through parents); x/y are the local ones.
    Vec3 rotation() const;
    void set_rotation(Vec3 world);
    /// World scale as the product of local scales (ignores rotation shear).
    Vec3 world_scale() const;
    /// Local-to-world transform (rotation about x/y shrinks y/x by the cosine: a flip).
    Affine world_matrix() const;
    Affine local_matrix() const;

    // Components (at most one of each kind).
    Sprite* sprite() { return sprite_.get(); }
    /// Mutable access may change the box, so it files the object for the next overlap pass;
    /// read through a const object to look without that.
    HitBox* hitbox() {
        if (hitbox_) mark_moved();
        return hitbox_.get();
    }
    Sound* sound() { return sound_.get(); }
    ParticleEffect* particles() { return particles_.get(); }
    Camera* camera() { return camera_.get(); }
    Canvas* canvas() { return canvas_.get(); }
    Image* image() { return image_.get(); }
    Label* label() { return label_.get(); }
    Button* button() { return button_.get(); }
    ScrollView* scroll_view() { return scroll_.get(); }
    const Sprite* sprite() const { return sprite_.get(); }
    const HitBox* hitbox() const { return hitbox_.get(); }
    const Sound* sound() const { return sound_.get(); }
    const Camera* camera() const { return camera_.get(); }
    const Canvas* canvas() const { return canvas_.get(); }
    const ParticleEffect* particles() const { return particles_.get(); }
    const Image* image() const { return image_.get(); }
    const Label* label() const { return label_.get(); }
    const Button* button() const { return button_.get(); }

    Sprite& add_sprite();
    HitBox& add_hitbox();
    Sound& add_sound();
    ParticleEffect& add_particles();
    Camera& add_camera();
    Canvas& add_canvas();
    Image& add_image();
    Label& add_label();
    Button& add_button();
    ScrollView& add_scroll_view();
    void remove_hitbox();
    void remove_sprite();
    void remove_button();

    /// World bounds of the sprite (centre = world position, size = sprite size x world scale,
    /// flips included). Empty rect at the position when there is no sprite.
    Rect sprite_bounds() const;
    /// World rectangle of the hit box (axis aligned).
    Rect hitbox_rect() const;
    /// Rectangle in overlay units of an overlay control (Image, Button size, ScrollView, Label).
    Rect overlay_rect() const;
    /// Draw order used for picking: the sprite's order, else 0.
    int draw_order() const { return sprite_ ? sprite_->order : 0; }

    // Behaviours.
    const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }
    /// Adds a behaviour at run time: awake and on_enable run at once, start next frame.
    template <class T, class... Args>
    T& add_behaviour(Args&&... args) {
        auto b = std::make_unique<T>(std::forward<Args>(args)...);
        b->bind(nullptr, registered_type_of<T>);
        T& ref = *b;
        attach_behaviour(std::move(b), true);
        return ref;
    }
    /// First live behaviour of type T (or derived), or nullptr.
    template <class T>
    T* get() const {
        for (auto& b : behaviours_)
            if (auto* t = dynamic_cast<T*>(b.get()); t && !behaviour_removed(*b)) return t;
        return nullptr;
    }
    template <class T>
    bool remove() {
        if (T* t = get<T>()) { remove_behaviour(*t); return true; }
        return false;
    }
    /// Ends a behaviour: on_disable (if live), on_destroy, its step scripts stop; freed after the frame.
    void remove_behaviour(Behaviour& behaviour);
    Behaviour& attach_behaviour(std::unique_ptr<Behaviour> behaviour, bool wake_now);

    /// Survives scene loads (roots only, as the object is carried over whole).
    bool survives() const { return survives_; }
    void set_survives(bool s) { survives_ = s; }
    /// This object and everything below it keep running while their scene is paused (a pause
    /// panel, the grown-ups' gate): see Scene::pause.
    bool runs_while_paused() const { return runs_while_paused_; }
    void set_runs_while_paused(bool r) { runs_while_paused_ = r; }

    // Used by the scene: binding into a scene and lifecycle plumbing.
    void bind_scene(Scene* scene);
    void set_parent_raw(SceneObject* p) { parent_ = p; }
    bool destroyed() const { return destroyed_; }
    void mark_destroyed();
    void flush_removed_behaviours();
    std::vector<std::unique_ptr<SceneObject>>& children_for_flush() { return children_; }
    static bool behaviour_removed(const Behaviour& b);
    /// Files the object with its scene as moved (transform, activation or hit box changed):
    /// the overlap pass looks at what is filed, and the subtrees below it, and nothing else.
    void mark_moved() {
        if (!moved_ && scene_) file_moved();
    }
    bool moved() const { return moved_; }
    void clear_moved() { moved_ = false; }
    /// Position in depth-first file order, numbered by the scene when its tree changes.
    std::uint32_t tree_order() const { return tree_order_; }
    void set_tree_order(std::uint32_t n) { tree_order_ = n; }

private:
    void propagate_activation(bool was_active);
    void send_activation(bool now);
    void file_moved();
    void bind_scene_below(Scene* scene);

    std::string name_, tag_;
    ObjectHandle handle_;
    Scene* scene_ = nullptr;
    SceneObject* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    bool active_ = true;
    bool survives_ = false;
    bool runs_while_paused_ = false;
    bool destroyed_ = false;
    bool moved_ = false;
    std::uint32_t tree_order_ = 0;
    Vec3 local_position_, local_rotation_, local_scale_{1, 1, 1};

    std::unique_ptr<Sprite> sprite_;
    std::unique_ptr<HitBox> hitbox_;
    std::unique_ptr<Sound> sound_;
    std::unique_ptr<ParticleEffect> particles_;
    std::unique_ptr<Camera> camera_;
    std::unique_ptr<Canvas> canvas_;
    std::unique_ptr<Image> image_;
    std::unique_ptr<Label> label_;
    std::unique_ptr<Button> button_;
    std::unique_ptr<ScrollView> scroll_;
    std::vector<std::unique_ptr<Behaviour>> behaviours_;
};

}  // namespace tinsel
