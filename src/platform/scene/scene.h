#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/scene/overlaps.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/name_index.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/tweens.h"

namespace tinsel {

class GameServices;

/// One loaded scene: its object tree, its tweens and its overlap state.
class Scene {
public:
    Scene(GameServices& game, std::string name, int index);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    GameServices& game() const { return *game_; }
    const std::string& name() const { return name_; }
    /// Index in the scene table, or -1 for a scene loaded only by name.
    int index() const { return index_; }
    /// Visible half-height of the world at zoom 1, world units.
    double base_half_height() const { return base_half_height_; }
    void set_base_half_height(double h) { base_half_height_ = h; }

    // Objects.
    SceneObject& create(std::string name, SceneObject* parent = nullptr);
    SceneObject& add_root(std::unique_ptr<SceneObject> object);
    /// Puts a root object (carried over from the previous scene) first, before the scene's own.
    void adopt_survivor(std::unique_ptr<SceneObject> object);
    std::vector<std::unique_ptr<SceneObject>> release_survivors();
    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }

    /// Depth-first in file order, inactive objects included. "A/B" narrows by path; "#N" in a
    /// path is the child at index N. Returns nullptr when nothing matches.
    SceneObject* find(std::string_view path) const;
    /// `find`, or the inert stand-in object after logging the miss once (strict: an error).
    SceneObject& find_or_stand_in(std::string_view path, std::string_view who = {});
    SceneObject& stand_in() { return *stand_in_; }
    std::vector<SceneObject*> find_all_with_tag(std::string_view tag) const;
    /// Visits every object depth-first in file order (destroyed ones skipped). Children added
    /// during the walk to an object already visited wait for the next walk. Allocates nothing.
    template <class F>
    void for_each(F&& fn) const {
        const std::size_t n = roots_.size();
        for (std::size_t i = 0; i < n; ++i) visit(*roots_[i], fn);
    }

    template <class T>
    T* find_behaviour() const {
        T* found = nullptr;
        for_each([&](SceneObject& o) {
            if (!found) found = o.get<T>();
        });
        return found;
    }

    /// Deep copy of `original` (components and copyable behaviours) under `parent` (root if null).
    SceneObject& instantiate(const SceneObject& original, SceneObject* parent = nullptr);
    /// Ends an object and its subtree: behaviours get on_disable/on_destroy now, and the object
    /// is freed after the frame; handles to it are dead at once.
    void destroy(SceneObject& object);

    Tweens& tweens() { return tweens_; }
    Overlaps& overlaps() { return overlaps_; }

    // Pause. The scene's game time stops while the objects marked `runs_while_paused` (and
    // everything below them) go on: a pause panel pops in and its buttons work while the level
    // under it holds still. Frozen, an object's behaviours neither start nor update nor get
    // pointer or overlap events, the scripts and repeating calls of those behaviours keep their
    // remaining time, tweens of it hold, its particles stand still and the effects it was
    // sounding hold where they were (a tune goes on; a sound played during the pause is heard).
    // Pausing twice is one pause, resuming twice one resume; a scene left while paused takes
    // its pause with it. Game::tick says in which phase each of these is read.
    void pause();
    void resume();
    bool paused() const { return paused_; }
    /// In a subtree marked `runs_while_paused`: goes on while the scene is paused.
    static bool runs_while_paused(const SceneObject& o);
    /// Held still by the pause now.
    bool frozen(const SceneObject& o) const { return paused_ && !runs_while_paused(o); }
    /// The scene's own game clock: seconds of game time it has run, not counting paused frames.
    double time() const { return time_; }
    void advance_time(double dt) { time_ += dt; }

    /// The camera object (first object with a Camera), or nullptr. Kept between changes to
    /// the tree, so asking costs nothing in a steady frame.
    SceneObject* camera_object() const;
    /// The overlay root (first object with a Canvas), or nullptr; kept the same way.
    SceneObject* canvas_object() const;

    // What the scene keeps for the frame, told by its objects as they change.
    /// The tree changed shape (objects, behaviours, sounds, cameras added or gone).
    void note_structure() { ++structure_version_; }
    /// An object's transform, activation or hit box changed (filed once until taken).
    void note_moved(SceneObject& o) { moved_.push_back(o.handle()); }
    /// Hands over the objects filed as moved since the last call (`into` is reused).
    void take_moved(std::vector<ObjectHandle>& into) {
        into.clear();
        into.swap(moved_);
    }
    /// True once after any object was destroyed (its boxes need sweeping).
    bool take_destroyed() { return std::exchange(destroyed_since_, false); }
    /// The first object of each name in file order, keyed by a view of its name.
    using NameIndex = tinsel::NameIndex;
    /// Takes that index for the tree as it stands now (the scene reader builds one as it goes),
    /// so the first lookups by name need not build it again.
    void adopt_name_index(NameIndex index) {
        names_ = std::move(index);
        names_version_ = structure_version_;
    }
    /// Numbers every object in file order (`SceneObject::tree_order`) if the tree changed.
    void number_tree();

    // Lifecycle, driven by the Game.
    /// Awake + on_enable for everything loaded (tree order), and marks the scene running.
    void begin();
    bool running() const { return running_; }
    void wake(Behaviour& b);
    void run_starts();
    void run_updates();
    /// Sounds advance by dt; with `hold`, those the pause holds stay where they are.
    void advance_sounds(double dt, bool hold = false);
    void flush();
    void note_removed(SceneObject& o);
    void drop_scripts(Behaviour& b);
    /// Ends every object (not carried ones, which have been released before).
    void end();

private:
    template <class F>
    static void visit(SceneObject& o, F& fn) {
        if (o.destroyed()) return;
        fn(o);
        const auto& kids = o.children();
        const std::size_t n = kids.size();
        for (std::size_t i = 0; i < n; ++i) visit(*kids[i], fn);
    }
    void collect_behaviours(std::vector<Behaviour*>& out) const;
    void destroy_subtree(SceneObject& o);
    void drop_tree_scripts(SceneObject& o);
    void sweep(std::vector<std::unique_ptr<SceneObject>>& list);
    SceneObject* find_named(std::string_view name) const;
    SceneObject* first_with(ObjectHandle& cache, std::uint64_t& version, bool (*has)(const SceneObject&)) const;

    GameServices* game_;
    std::string name_;
    int index_;
    double base_half_height_ = 3.2;
    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::unique_ptr<SceneObject> stand_in_;
    Tweens tweens_;
    Overlaps overlaps_;
    bool running_ = false;
    bool paused_ = false;
    double time_ = 0;
    bool needs_flush_ = false;
    std::vector<Behaviour*> pending_start_;
    std::vector<Behaviour*> starting_;  // run_starts's other list, kept for its capacity
    // Gathered again only when the tree changed: behaviours in tree order, and the sounds to
    // advance after the tweens.
    std::vector<Behaviour*> update_list_;
    std::vector<ObjectHandle> sound_list_;
    std::uint64_t structure_version_ = 1;
    std::uint64_t lists_version_ = 0;
    std::uint64_t order_version_ = 0;
    // First object of each name, built once a tree that stays put is asked twice (or handed
    // over by the scene reader). Keys view the objects' own names: any rename or removal
    // changes the structure version, so a stale index is cleared before it is read.
    mutable NameIndex names_;
    mutable std::uint64_t names_version_ = 0, names_asked_version_ = 0;
    mutable int names_asked_ = 0;
    mutable ObjectHandle camera_, canvas_;
    mutable std::uint64_t camera_version_ = 0, canvas_version_ = 0;
    std::vector<ObjectHandle> moved_;
    bool destroyed_since_ = false;
};

}  // namespace tinsel
