#include "platform/scene/scene.h"

#include <algorithm>
#include <charconv>

#include "platform/scene/behaviour_type.h"
#include "platform/scene/game_services.h"
#include "platform/scene/contain.h"
#include "platform/scene/playback.h"
#include "platform/services/log.h"
#include "platform/services/settings.h"

namespace tinsel {

Scene::Scene(GameServices& game, std::string name, int index)
    : game_(&game), name_(std::move(name)), index_(index) {
    // A harmless object that stands in for a missing one: it has every component, belongs to
    // no tree, is never drawn and never hit.
    stand_in_ = std::make_unique<SceneObject>("(missing)");
    stand_in_->add_sprite();
    stand_in_->add_sound();
    stand_in_->add_particles();
    stand_in_->add_image();
    stand_in_->add_label();
    stand_in_->add_button().enabled = false;
    stand_in_->add_hitbox().enabled = false;
    stand_in_->add_camera();
    stand_in_->set_active(false);
}

Scene::~Scene() { end(); }

SceneObject& Scene::create(std::string name, SceneObject* parent) {
    auto o = std::make_unique<SceneObject>(std::move(name));
    if (parent) return parent->add_child(std::move(o));
    return add_root(std::move(o));
}

SceneObject& Scene::add_root(std::unique_ptr<SceneObject> object) {
    object->set_parent_raw(nullptr);
    object->bind_scene(this);
    roots_.push_back(std::move(object));
    return *roots_.back();
}

void Scene::adopt_survivor(std::unique_ptr<SceneObject> object) {
    const bool indexed = names_version_ == structure_version_;
    object->bind_scene(this);
    SceneObject& o = *object;
    roots_.insert(roots_.begin(), std::move(object));
    // It comes first in file order, so an index kept up to date takes its names over the rest.
    if (indexed) {
        NameIndex first;
        auto take = [&](SceneObject& x) { first.try_emplace(x.name(), x.handle()); };
        visit(o, take);
        first.for_each([&](std::string_view name, ObjectHandle handle) { names_.insert_or_assign(name, handle); });
        names_version_ = structure_version_;
    }
}

namespace {
void release_held(SceneObject& o) {
    if (Sound* s = o.sound()) s->held = false;
    for (auto& c : o.children()) release_held(*c);
}
}  // namespace

std::vector<std::unique_ptr<SceneObject>> Scene::release_survivors() {
    std::vector<std::unique_ptr<SceneObject>> out;
    for (auto& r : roots_)
        if (r && r->survives() && !r->destroyed()) out.push_back(std::move(r));
    // Nothing held by this scene's pause is carried into the next.
    for (auto& r : out) release_held(*r);
    std::erase_if(roots_, [](auto& r) { return !r; });
    note_structure();
    return out;
}

namespace {
bool parse_index(std::string_view part, std::size_t& index) {
    if (part.size() < 2 || part[0] != '#') return false;
    auto r = std::from_chars(part.data() + 1, part.data() + part.size(), index);
    return r.ec == std::errc() && r.ptr == part.data() + part.size();
}

SceneObject* find_by_name(const std::vector<std::unique_ptr<SceneObject>>& list, std::string_view name) {
    for (auto& o : list) {
        if (o->destroyed()) continue;
        if (o->name() == name) return o.get();
        if (SceneObject* f = find_by_name(o->children(), name)) return f;
    }
    return nullptr;
}

SceneObject* step(const SceneObject& from, std::string_view part) {
    std::size_t index;
    if (parse_index(part, index)) {
        SceneObject* c = from.child(index);
        return c && !c->destroyed() ? c : nullptr;
    }
    return from.child_named(part);
}
}  // namespace

SceneObject* Scene::find_named(std::string_view name) const {
    if (names_version_ != structure_version_) {
        if (names_asked_version_ != structure_version_) {
            names_asked_version_ = structure_version_;
            names_asked_ = 0;
        }
        // A tree that changes between every lookup is searched; one that stays put is indexed.
        if (++names_asked_ < 2) return find_by_name(roots_, name);
        names_.clear();
        for_each([&](SceneObject& o) { names_.try_emplace(o.name(), o.handle()); });
        names_version_ = structure_version_;
    }
    const ObjectHandle* h = names_.find(name);
    return h ? h->get() : nullptr;
}

SceneObject* Scene::find(std::string_view path) const {
    auto slash = path.find('/');
    if (slash == std::string_view::npos) return find_named(path);
    // The first element is found anywhere; later elements are children, by name or "#N".
    std::string_view first = path.substr(0, slash);
    std::string_view rest = path.substr(slash + 1);
    auto follow = [&](SceneObject* cur) {
        std::string_view r = rest;
        while (cur && !r.empty()) {
            auto s = r.find('/');
            cur = step(*cur, r.substr(0, s));
            r = s == std::string_view::npos ? std::string_view{} : r.substr(s + 1);
        }
        return cur;
    };
    // The first object of that name (from the index) is the first candidate: most paths end
    // there, and the tree is walked only when they do not.
    SceneObject* head = find_named(first);
    if (!head) return nullptr;
    if (SceneObject* found = follow(head)) return found;
    std::vector<SceneObject*> candidates;
    for_each([&](SceneObject& o) {
        if (&o != head && o.name() == first) candidates.push_back(&o);
    });
    for (SceneObject* c : candidates)
        if (SceneObject* found = follow(c)) return found;
    return nullptr;
}

SceneObject& Scene::find_or_stand_in(std::string_view path, std::string_view who) {
    if (SceneObject* o = find(path)) return *o;
    std::string key = name_ + "|" + std::string(path);
    std::string text = "scene \"" + name_ + "\": no object \"" + std::string(path) + "\"";
    if (!who.empty()) text += " (asked by " + std::string(who) + ")";
    game_->log().missing_object(key, text);
    return *stand_in_;
}

std::vector<SceneObject*> Scene::find_all_with_tag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for_each([&](SceneObject& o) {
        if (o.tag() == tag) out.push_back(&o);
    });
    return out;
}


namespace {
std::unique_ptr<SceneObject> copy_tree(const SceneObject& from) {
    auto o = std::make_unique<SceneObject>(from.name());
    o->set_tag(from.tag());
    o->set_active(from.active_self());
    o->set_runs_while_paused(from.runs_while_paused());
    o->set_local_position(from.local_position());
    o->set_local_rotation(from.local_rotation());
    o->set_local_scale(from.local_scale());
    auto& src = const_cast<SceneObject&>(from);
    if (src.sprite()) o->add_sprite() = *src.sprite();
    if (src.hitbox()) o->add_hitbox() = *src.hitbox();
    if (src.sound()) o->add_sound() = *src.sound();
    if (src.particles()) o->add_particles() = *src.particles();
    if (src.camera()) o->add_camera() = *src.camera();
    if (src.canvas()) o->add_canvas() = *src.canvas();
    if (src.image()) o->add_image() = *src.image();
    if (src.label()) o->add_label() = *src.label();
    if (src.button()) o->add_button() = *src.button();
    if (o->button()) o->button()->held = false;  // the press belongs to the original
    if (src.scroll_view()) o->add_scroll_view() = *src.scroll_view();
    for (auto& b : from.behaviours()) {
        if (b->removed() || !b->type() || !b->type()->clone) continue;
        auto c = b->type()->clone(*b);
        c->reset_lifecycle();
        o->attach_behaviour(std::move(c), false);
    }
    for (auto& c : from.children()) {
        if (!c->destroyed()) o->add_child(copy_tree(*c));
    }
    return o;
}

void wake_tree(Scene& scene, SceneObject& o) {
    for (auto& b : o.behaviours()) scene.wake(*b);
    for (auto& c : o.children()) wake_tree(scene, *c);
}
}  // namespace

SceneObject& Scene::instantiate(const SceneObject& original, SceneObject* parent) {
    auto copy = copy_tree(original);
    SceneObject& placed = parent ? parent->add_child(std::move(copy)) : add_root(std::move(copy));
    if (running_) wake_tree(*this, placed);
    return placed;
}

void Scene::destroy_subtree(SceneObject& o) {
    for (auto& c : o.children()) destroy_subtree(*c);
    for (auto& b : o.behaviours()) o.remove_behaviour(*b);
}

void Scene::destroy(SceneObject& object) {
    if (object.destroyed() || &object == stand_in_.get()) return;
    destroy_subtree(object);
    object.mark_destroyed();
    needs_flush_ = true;
    destroyed_since_ = true;
    note_structure();
}

// The first object in file order that `has` the component, searched again only after the
// tree changed (or the one found died).
SceneObject* Scene::first_with(ObjectHandle& cache, std::uint64_t& version, bool (*has)(const SceneObject&)) const {
    if (version == structure_version_) {
        if (SceneObject* o = cache.get()) return o;
        if (cache == ObjectHandle{}) return nullptr;  // known to be none
    }
    SceneObject* found = nullptr;
    for_each([&](SceneObject& o) {
        if (!found && has(o)) found = &o;
    });
    cache = found ? found->handle() : ObjectHandle{};
    version = structure_version_;
    return found;
}

SceneObject* Scene::camera_object() const {
    return first_with(camera_, camera_version_, [](const SceneObject& o) { return o.camera() != nullptr; });
}

SceneObject* Scene::canvas_object() const {
    return first_with(canvas_, canvas_version_, [](const SceneObject& o) { return o.canvas() != nullptr; });
}

void Scene::number_tree() {
    if (order_version_ == structure_version_) return;
    std::uint32_t n = 0;
    for_each([&](SceneObject& o) { o.set_tree_order(n++); });
    order_version_ = structure_version_;
}

void Scene::collect_behaviours(std::vector<Behaviour*>& out) const {
    out.clear();
    for_each([&](SceneObject& o) {
        for (auto& b : o.behaviours()) out.push_back(b.get());
    });
}

// Awake runs once for every behaviour (even on inactive objects, as the scene is laid out),
// on_enable for the live ones, then start waits for the next frame.
void Scene::wake(Behaviour& b) {
    if (b.awoken() || b.removed()) return;
    b.mark_awoken();
    contain(b, "awake", [&] { b.awake(); });
    pending_start_.push_back(&b);
    if (!b.removed() && b.live() && !b.enable_sent()) {
        b.set_enable_sent(true);
        contain(b, "on_enable", [&] { b.on_enable(); });
    }
}

void Scene::begin() {
    running_ = true;
    std::vector<Behaviour*> all;
    collect_behaviours(all);
    for (Behaviour* b : all) {
        if (b->awoken() || b->removed()) continue;
        b->mark_awoken();
        contain(*b, "awake", [&] { b->awake(); });
        pending_start_.push_back(b);
    }
    for (Behaviour* b : all) {
        if (!b->removed() && b->live() && !b->enable_sent()) {
            b->set_enable_sent(true);
            contain(*b, "on_enable", [&] { b->on_enable(); });
        }
    }
}

void Scene::run_starts() {
    // A behaviour starts the first frame it is live (and not held by a pause); one added by a
    // start waits for the next.
    // Two lists swapped each frame, so a behaviour left waiting (not live yet) costs no allocation.
    starting_.clear();
    starting_.swap(pending_start_);
    for (Behaviour* b : starting_) {
        if (b->removed() || b->started()) continue;
        if (!b->live() || frozen(b->object())) {
            pending_start_.push_back(b);
            continue;
        }
        b->mark_started();
        contain(*b, "start", [&] { b->start(); });
    }
    starting_.clear();
}

void Scene::run_updates() {
    // The lists are walked for again only after the tree changed: behaviours removed meanwhile
    // are still held (freed at the flush, which changes the tree) and skipped.
    if (lists_version_ != structure_version_) {
        update_list_.clear();
        sound_list_.clear();
        for_each([&](SceneObject& o) {
            for (auto& b : o.behaviours()) update_list_.push_back(b.get());
            if (o.sound()) sound_list_.push_back(o.handle());
        });
        lists_version_ = structure_version_;
    }
    // By index, and only those gathered: a behaviour attached by an update waits a frame.
    const std::size_t n = update_list_.size();
    const bool hold = paused_;  // a pause asked for by an update takes effect next frame
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = update_list_[i];
        if (!b->removed() && b->started() && b->live() && (!hold || runs_while_paused(b->object())))
            contain(*b, "update", [&] { b->update(); });
    }
}

bool Scene::runs_while_paused(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->parent())
        if (p->runs_while_paused()) return true;
    return false;
}

void Scene::pause() {
    if (paused_) return;
    paused_ = true;
    // What the level is sounding now holds where it is; a tune goes on.
    for_each([&](SceneObject& o) {
        if (Sound* s = o.sound(); s && s->playing && !s->music && frozen(o)) s->held = true;
    });
}

void Scene::resume() { paused_ = false; }

void Scene::advance_sounds(double dt, bool hold) {
    // An effect that sounds while effects are off stays silent for the rest of that play.
    const bool effects = effects_on(game_->settings());
    for (ObjectHandle h : sound_list_)
        if (SceneObject* o = h.get(); o && o->sound()) {
            Sound& s = *o->sound();
            if (s.held) {
                if (hold) continue;
                s.held = false;  // the pause is over: on from where it was
            }
            s.advance(dt);
            if (!effects && s.playing && !s.music) s.silenced = true;
        }
}

void Scene::note_removed(SceneObject&) { needs_flush_ = true; }

void Scene::drop_scripts(Behaviour& b) { game_->drop_scripts(b); }

void Scene::drop_tree_scripts(SceneObject& o) {
    for (auto& b : o.behaviours()) drop_scripts(*b);
    for (auto& c : o.children()) drop_tree_scripts(*c);
}

void Scene::sweep(std::vector<std::unique_ptr<SceneObject>>& list) {
    for (auto& o : list) {
        // Scripts of every behaviour below a destroyed object go before the objects are freed.
        if (o->destroyed()) {
            drop_tree_scripts(*o);
            continue;
        }
        o->flush_removed_behaviours();
        sweep(o->children_for_flush());
    }
    std::erase_if(list, [](auto& o) { return o->destroyed(); });
}

void Scene::flush() {
    if (!needs_flush_) return;
    needs_flush_ = false;
    note_structure();  // behaviours and objects are freed below
    // Behaviours removed this frame leave the start queue before they are freed.
    std::erase_if(pending_start_, [](Behaviour* b) { return b->removed(); });
    sweep(roots_);
}

void Scene::end() {
    for (auto& r : roots_)
        if (r && !r->destroyed()) destroy(*r);
    flush();
    roots_.clear();
    tweens_.clear();
    pending_start_.clear();
    update_list_.clear();
    sound_list_.clear();
    moved_.clear();
    note_structure();
    running_ = false;
}

}  // namespace tinsel
