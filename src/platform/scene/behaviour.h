#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/scene/handle.h"
#include "platform/scene/types.h"
#include "platform/scene/step_script.h"

namespace tinsel {

class AdService;
class GameServices;
struct HitBox;
class Log;
class Random;
class Scene;
class SceneManager;
class SceneObject;
class Settings;
class Tweens;
struct BehaviourType;

/// A pointer event as a behaviour sees it: positions in world units (overlay units on the canvas).
struct PointerEvent {
    Vec2 world;
    Vec2 screen;  ///< window pixels
};

/// The base of every game script. Lifecycle, in this order for one behaviour:
///   awake (once, at creation) -> on_enable (whenever it becomes active and enabled)
///   -> start (once, at the start of the first frame after creation, if enabled)
///   -> update (every frame while active and enabled) -> on_disable -> on_destroy.
/// Within a scene load: every awake (tree order, parent before children), then every on_enable.
/// Awake runs on inactive objects too; start waits until the behaviour is first live.
/// Deactivating sends on_disable parent before children (activating: on_enable, the same way).
/// Destroying an object ends its children first, then the object: each behaviour gets
/// on_disable (if it had on_enable) and then on_destroy.
class Behaviour {
public:
    virtual ~Behaviour() = default;

    virtual void awake() {}
    virtual void on_enable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void on_disable() {}
    virtual void on_destroy() {}
    virtual void on_pointer_down(const PointerEvent&) {}
    virtual void on_pointer_drag(const PointerEvent&) {}
    virtual void on_pointer_up(const PointerEvent&) {}
    virtual void on_overlap_begin(HitBox& /*other*/, SceneObject& /*other_object*/) {}

    SceneObject& object() const { return *object_; }
    /// Its object, or nullptr before it is attached.
    SceneObject* bound_object() const { return object_; }
    Scene& scene() const;
    /// The running game, as far as a behaviour needs it.
    GameServices& game() const;

    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled);
    /// Enabled and its object active in hierarchy: it gets update and events.
    bool live() const;

    /// The scene-file type name ("" for behaviours never registered).
    const std::string& type_name() const;
    const BehaviourType* type() const { return type_; }

    // Scene lookups. `find` logs a missing object once (an error in strict runs) and returns
    // the scene's inert stand-in object, so a game goes on instead of crashing.
    SceneObject& find(std::string_view path) const;
    SceneObject* try_find(std::string_view path) const;

    // Run-wide services.
    Tweens& tweens() const;
    Settings& settings() const;
    AdService& ads() const;
    /// Asks for the configured page `name` ("store", "developer", "privacy"); it opens only
    /// once a grown-up has passed the gate (overlay/gate.h).
    void open_page(const std::string& name) const;
    Random& random() const;
    SceneManager& scenes() const;
    Log& log() const;

    /// Runs the script at once up to its first wait; it then belongs to this behaviour and ends
    /// (without resuming) when the behaviour is destroyed.
    void start_script(StepScript script);
    /// Calls the named handler (or `fn`) after `first` seconds and then every `every` seconds.
    void invoke_repeating(const std::string& name, double first, double every,
                          std::function<void()> fn = nullptr);
    void cancel_invoke(const std::string& name);
    /// Calls a handler of this behaviour's type by name; false when there is none.
    bool call_handler(const std::string& name);

    // Plumbing used by SceneObject / the registry.
    void bind(SceneObject* object, const BehaviourType* type) { object_ = object; type_ = type; }
    bool started() const { return started_; }
    void mark_started() { started_ = true; }
    bool removed() const { return removed_; }
    void mark_removed() { removed_ = true; }
    bool awoken() const { return awoken_; }
    void mark_awoken() { awoken_ = true; }
    bool enable_sent() const { return enable_sent_; }
    void set_enable_sent(bool sent) { enable_sent_ = sent; }
    /// A copied behaviour starts its life afresh.
    void reset_lifecycle() {
        started_ = removed_ = awoken_ = enable_sent_ = false;
        press_ = 0;
    }
    /// The press (Input's serial) whose down this behaviour received; only that press's drags
    /// and release reach it, so one attached mid-press never sees half a press.
    std::uint64_t press() const { return press_; }
    void set_press(std::uint64_t serial) { press_ = serial; }

private:
    SceneObject* object_ = nullptr;
    const BehaviourType* type_ = nullptr;
    bool enabled_ = true;
    bool started_ = false;
    bool removed_ = false;
    bool awoken_ = false;
    bool enable_sent_ = false;
    std::uint64_t press_ = 0;
};

}  // namespace tinsel
