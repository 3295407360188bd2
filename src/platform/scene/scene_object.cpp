/*
 * Implements one node of the scene tree. A parent owns its children, and each child points back
 * through parent_, the chain that world transforms, effective activation and canvas tests climb.
 * Changes are reported outward as they happen: to the scene through note_structure and the moved
 * list, and through ObjectHandle::note_change where a tween would now write something else.
 * Removing a behaviour or destroying an object first sets a flag and frees the memory in a later
 * step, so references held by running code outlive the call.
 */
#include "platform/scene/scene_object.h"

#include <algorithm>

#include "platform/scene/behaviour.h"
#include "platform/scene/contain.h"
#include "platform/scene/scene.h"

namespace tinsel {

// Keeps what follows the last slash, extension included: "art/cards/ace.png" gives "ace.png". A
// path without a slash comes back whole.
std::string sprite_name_of(const std::string& asset_path) {
    auto slash = asset_path.find_last_of('/');
    return slash == std::string::npos ? asset_path : asset_path.substr(slash + 1);
}

SceneObject::SceneObject(std::string name) : name_(std::move(name)) {
    handle_ = ObjectHandle::acquire(this);
}

// Children go first, then this object's behaviours, so a child's destructor runs while its parent
// and the parent's behaviours still exist.
SceneObject::~SceneObject() {
    children_.clear();
    behaviours_.clear();
    ObjectHandle::release(handle_);
}

void SceneObject::set_name(std::string name) {
    name_ = std::move(name);
    if (scene_) scene_->note_structure();  // the scene's name index
}

bool SceneObject::active_in_hierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

void SceneObject::set_active(bool active) {
    if (active_ == active) return;
    // The effective state has to be read before the flag changes. Under an inactive parent it is
    // false both before and after, so no handler runs and the new flag is merely stored.
    bool was = active_in_hierarchy();
    active_ = active;
    mark_moved();
    propagate_activation(was);
}

// Sends on_enable / on_disable down the subtree, parent before children, to every behaviour
// whose live state changed. Objects not yet in a running scene only record the flag.
void SceneObject::propagate_activation(bool was_active) {
    bool now = active_in_hierarchy();
    if (was_active == now || !scene_ || !scene_->running()) return;
    send_activation(now);
}

void SceneObject::send_activation(bool now) {
    // Indexing with a fresh size on each pass copes with a handler that attaches a behaviour and
    // makes the vector reallocate; b refers to the heap object, which stays put.
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour& b = *behaviours_[i];
        if (b.removed() || !b.enabled() || !b.awoken()) continue;
        if (now && !b.enable_sent()) {
            b.set_enable_sent(true);
            contain(b, "on_enable", [&] { b.on_enable(); });
        } else if (!now && b.enable_sent()) {
            // The flag changes before the handler runs, so a handler that switches activation
            // again sees the new state and is not sent the same event twice.
            b.set_enable_sent(false);
            contain(b, "on_disable", [&] { b.on_disable(); });
        }
    }
    // The children as they are once this object's handlers have run; an inactive child's
    // subtree stays inactive either way.
    const std::size_t n = children_.size();
    for (std::size_t i = 0; i < n; ++i)
        if (children_[i]->active_) children_[i]->send_activation(now);
}

SceneObject* SceneObject::child(std::size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

// In a parent without a scene the child stays unbound too; it is reached later, when bind_scene on
// an ancestor walks down the subtree.
SceneObject& SceneObject::add_child(std::unique_ptr<SceneObject> child) {
    child->parent_ = this;
    if (scene_) child->bind_scene(scene_);
    children_.push_back(std::move(child));
    return *children_.back();
}

// Looks at direct children only and returns the first match, passing over destroyed ones that
// still wait to be freed.
SceneObject* SceneObject::child_named(std::string_view name) const {
    for (auto& c : children_)
        if (c->name_ == name && !c->destroyed_) return c.get();
    return nullptr;
}

bool SceneObject::on_canvas() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (o->canvas_) return true;
    return false;
}

void SceneObject::set_local_position(Vec3 p) {
    local_position_ = p;
    mark_moved();
}
void SceneObject::set_local_rotation(Vec3 r) {
    local_rotation_ = r;
    mark_moved();
}
void SceneObject::set_local_scale(Vec3 s) {
    local_scale_ = s;
    mark_moved();
}

// The object must already be bound to a scene, as scene_ is used here without a check.
void SceneObject::file_moved() {
    moved_ = true;
    scene_->note_moved(*this);
}

Affine SceneObject::local_matrix() const {
    // Most objects are not rotated: skip the trigonometry for them (it dominates frame cost).
    double c = 1, s = 0;
    if (local_rotation_.z != 0) {
        double rz = radians(local_rotation_.z);
        c = std::cos(rz);
        s = std::sin(rz);
    }
    // Rotation about y narrows x, rotation about x narrows y: a card flipping in the plane.
    double sx = local_scale_.x * (local_rotation_.y != 0 ? std::cos(radians(local_rotation_.y)) : 1.0);
    // For example, an x rotation of 60 with a y scale of 2 gives sy = 2 * 0.5 = 1, and a rotation
    // of 180 gives -2, which mirrors the object.
    double sy = local_scale_.y * (local_rotation_.x != 0 ? std::cos(radians(local_rotation_.x)) : 1.0);
    return {c * sx, s * sx, -s * sy, c * sy, local_position_.x, local_position_.y};
}

// Each ancestor is multiplied on the left, so a point passes through this object's own transform
// first and the root's last. Nothing is cached, so the cost grows with depth.
Affine SceneObject::world_matrix() const {
    Affine m = local_matrix();
    for (const SceneObject* p = parent_; p; p = p->parent_) m = p->local_matrix() * m;
    return m;
}

// x and y come from the full matrix, but z is a plain sum up the chain that parent scale and
// rotation do not affect.
Vec3 SceneObject::position() const {
    Affine m = world_matrix();
    double z = 0;
    for (const SceneObject* o = this; o; o = o->parent_) z += o->local_position_.z;
    return {m.tx, m.ty, z};
}

void SceneObject::set_position(Vec3 world) {
    if (!parent_) {
        set_local_position(world);
        return;
    }
    // Under an unrotated parent at x 10 with scale 2, a world x of 14 becomes local (14 - 10) / 2
    // = 2. z is only subtracted, to match how position() sums it.
    Vec2 local = parent_->world_matrix().inverse().apply(world.xy());
    double parent_z = parent_->position().z;
    set_local_position({local.x, local.y, world.z - parent_z});
}

// Only z adds up through the ancestors; x and y are this object's own local values. set_rotation
// mirrors this: under a parent at 30, a world z of 90 is stored as 60.
Vec3 SceneObject::rotation() const {
    double z = 0;
    for (const SceneObject* o = this; o; o = o->parent_) z += o->local_rotation_.z;
    return {local_rotation_.x, local_rotation_.y, z};
}

void SceneObject::set_rotation(Vec3 world) {
    double parent_z = parent_ ? parent_->rotation().z : 0;
    set_local_rotation({world.x, world.y, world.z - parent_z});
}

// Multiplies the scales axis by axis and ignores rotation, so the narrowing that local_matrix
// applies for x and y rotations does not show up here.
Vec3 SceneObject::world_scale() const {
    Vec3 s = local_scale_;
    for (const SceneObject* p = parent_; p; p = p->parent_)
        s = {s.x * p->local_scale_.x, s.y * p->local_scale_.y, s.z * p->local_scale_.z};
    return s;
}

// Gaining or losing a sprite, image, label or camera changes what a tween on the object writes.
Sprite& SceneObject::add_sprite() {
    if (!sprite_) {
        sprite_ = std::make_unique<Sprite>();
        ObjectHandle::note_change();
    }
    return *sprite_;
}
HitBox& SceneObject::add_hitbox() {
    if (!hitbox_) hitbox_ = std::make_unique<HitBox>();
    // An existing box is filed as moved too, since the caller can change it through the returned
    // reference.
    mark_moved();
    return *hitbox_;
}
Sound& SceneObject::add_sound() {
    if (!sound_) {
        sound_ = std::make_unique<Sound>();
        if (scene_) scene_->note_structure();  // a sound to advance
    }
    return *sound_;
}
ParticleEffect& SceneObject::add_particles() { if (!particles_) particles_ = std::make_unique<ParticleEffect>(); return *particles_; }
Camera& SceneObject::add_camera() {
    if (!camera_) {
        camera_ = std::make_unique<Camera>();
        ObjectHandle::note_change();
        if (scene_) scene_->note_structure();  // may be the scene's camera now
    }
    return *camera_;
}
Canvas& SceneObject::add_canvas() {
    if (!canvas_) {
        canvas_ = std::make_unique<Canvas>();
        if (scene_) scene_->note_structure();
        mark_moved();  // its hit boxes leave the world
    }
    return *canvas_;
}
Image& SceneObject::add_image() {
    if (!image_) {
        image_ = std::make_unique<Image>();
        ObjectHandle::note_change();
    }
    return *image_;
}
Label& SceneObject::add_label() {
    if (!label_) {
        label_ = std::make_unique<Label>();
        ObjectHandle::note_change();
    }
    return *label_;
}
Button& SceneObject::add_button() { if (!button_) button_ = std::make_unique<Button>(); return *button_; }
ScrollView& SceneObject::add_scroll_view() { if (!scroll_) scroll_ = std::make_unique<ScrollView>(); return *scroll_; }
void SceneObject::remove_hitbox() {
    hitbox_.reset();
    mark_moved();
}
void SceneObject::remove_sprite() {
    if (sprite_) ObjectHandle::note_change();
    sprite_.reset();
}
void SceneObject::remove_button() { button_.reset(); }

Rect SceneObject::sprite_bounds() const {
    Affine m = world_matrix();
    Vec2 c{m.tx, m.ty};
    if (!sprite_) return {c, c};
    Vec2 h{sprite_->size.x / 2, sprite_->size.y / 2};
    // All four corners are needed because rotation can make any of them the extreme: a 2 by 1
    // sprite turned by 90 gets bounds 1 wide and 2 high.
    Vec2 corners[4] = {m.apply({-h.x, -h.y}), m.apply({h.x, -h.y}), m.apply({h.x, h.y}), m.apply({-h.x, h.y})};
    Rect r{corners[0], corners[0]};
    for (Vec2 p : corners) {
        r.min.x = std::min(r.min.x, p.x); r.min.y = std::min(r.min.y, p.y);
        r.max.x = std::max(r.max.x, p.x); r.max.y = std::max(r.max.y, p.y);
    }
    return r;
}

// The centre goes through the full matrix but the size is only scaled, so unlike sprite_bounds a 2
// by 1 box stays 2 by 1 when its object turns by 90. Without a hit box the result is an empty rect
// at the object's position.
Rect SceneObject::hitbox_rect() const {
    Affine m = world_matrix();
    if (!hitbox_) return {{m.tx, m.ty}, {m.tx, m.ty}};
    Vec2 c = m.apply(hitbox_->centre);
    Vec3 s = world_scale();
    return Rect::from_centre(c, {hitbox_->size.x * s.x, hitbox_->size.y * s.y});
}

Rect SceneObject::overlay_rect() const {
    Affine m = world_matrix();
    Vec3 s = world_scale();
    Vec2 size{0, 0};
    // A button with no size of its own falls through to the image, scroll view or label, in that
    // order; with none of these the rect has zero size.
    if (button_ && (button_->size.x > 0 || button_->size.y > 0)) size = button_->size;
    else if (image_) size = image_->size;
    else if (scroll_) size = scroll_->size;
    else if (label_) size = label_->size;
    return Rect::from_centre({m.tx, m.ty}, {size.x * s.x, size.y * s.y});
}

// The behaviour is bound and listed before it is woken, so its first handlers already find it on
// its object. If the scene is not running, nothing is woken here.
Behaviour& SceneObject::attach_behaviour(std::unique_ptr<Behaviour> behaviour, bool wake_now) {
    Behaviour& b = *behaviour;
    b.bind(this, b.type());
    behaviours_.push_back(std::move(behaviour));
    if (scene_) scene_->note_structure();
    if (wake_now && scene_ && scene_->running()) scene_->wake(b);
    return b;
}

bool SceneObject::behaviour_removed(const Behaviour& b) { return b.removed(); }

// Each closing handler is sent only if its opening counterpart was, with on_disable before
// on_destroy. The behaviour then stays in the list, marked, until flush_removed_behaviours, so one
// may remove itself from its own handler.
void SceneObject::remove_behaviour(Behaviour& b) {
    if (b.removed()) return;
    if (b.enable_sent()) {
        b.set_enable_sent(false);
        contain(b, "on_disable", [&] { b.on_disable(); });
    }
    if (b.awoken()) contain(b, "on_destroy", [&] { b.on_destroy(); });
    b.mark_removed();
    if (scene_) scene_->note_removed(*this);
}

void SceneObject::flush_removed_behaviours() {
    // drop_scripts receives the behaviour by reference, so it has to run before erase_if frees it.
    for (auto& b : behaviours_)
        if (b->removed() && scene_) scene_->drop_scripts(*b);
    std::erase_if(behaviours_, [](auto& b) { return b->removed(); });
}

// Binds the whole subtree but notes the change once, at its top. A null scene just clears the
// pointers and reports nothing.
void SceneObject::bind_scene(Scene* scene) {
    bind_scene_below(scene);
    if (!scene) return;
    scene->note_structure();
    mark_moved();  // the whole subtree is new to this scene's overlap pass
}

void SceneObject::bind_scene_below(Scene* scene) {
    scene_ = scene;
    // A filing made with the previous scene does not count in the new one, so the mark is cleared.
    moved_ = false;
    for (auto& c : children_) c->bind_scene_below(scene);
}

// Flags the subtree from the top down and sends no handlers itself. The early return keeps a
// handle from being released here twice.
void SceneObject::mark_destroyed() {
    if (destroyed_) return;
    destroyed_ = true;
    ObjectHandle::release(handle_);  // handles die at once, the memory after the frame
    for (auto& c : children_) c->mark_destroyed();
}

}  // namespace tinsel
