#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/input/frame.h"
#include "platform/scene/handle.h"
#include "platform/scene/types.h"

namespace tinsel {

class Scene;
class SceneObject;

/// Runs the button of `owner`: its bound handlers and code listeners, as a release inside it
/// does, whether or not it is enabled (`tinsel check` follows every button this way). A handler
/// that throws is logged (contain.h) and the others still run.
void fire_button(SceneObject& owner);

/// Pointer routing. Events come in as window pixels (mouse or one finger) and are dispatched
/// in the frame's pointer phase: a press goes to the topmost overlay control under the pointer,
/// else to the topmost enabled hit box of an active object (highest draw order, then latest in
/// the scene); that object's behaviours get down, drag for every move and up at release, even
/// if the pointer left it, but only the behaviours that were live when it went down: one added
/// or enabled mid-press waits for the next press. A Button fires on release inside it when it
/// was enabled both at the press and at the release; a `once` button disables itself as it
/// fires; a `locked` one never fires and answers with a wobble and "No_Sound" (locked.h).
/// A press in a scroll view's content that moves past `scroll_slop` scrolls that view and is no
/// longer a tap: the item is let go (not fired, not drawn pressed, not the last pressed control)
/// while its behaviours still get the rest of the press. A locked item there says no only when
/// the press stays a tap, at the release.
class Input {
public:
    enum class Kind { Down, Move, Up };

    /// Window size in pixels; the 16:9 frame (world and overlay) is fitted into it.
    void set_viewport(int width, int height) { frame_ = Frame(width, height); }
    int width() const { return frame_.window_width(); }
    int height() const { return frame_.window_height(); }
    /// Where the frame sits in the window: what is visible, and so what can be pressed. A
    /// press outside it (in a bar) reaches nothing.
    const Frame& frame() const { return frame_; }

    /// Queues a pointer event; only the first finger counts while one is down.
    void push(Kind kind, Vec2 screen, int finger = 0);
    /// Queues an event as it is, past the one-finger filter: a replay of events that were
    /// dispatched once (the .play `pointer` lines).
    void inject(Kind kind, Vec2 screen) { queue_.push_back({kind, screen}); }
    /// Told of every event as it is dispatched (a session recorder); window pixels.
    std::function<void(Kind, Vec2)> on_dispatch;
    void dispatch(Scene& scene);
    /// Drops queued events and any press in progress (scene change, full-screen advert).
    void reset();
    void set_blocked(bool blocked) { blocked_ = blocked; }

    Vec2 screen_to_world(Vec2 screen, const Scene& scene) const { return frame_.screen_to_world(screen, scene); }
    Vec2 world_to_screen(Vec2 world, const Scene& scene) const { return frame_.world_to_screen(world, scene); }
    Vec2 screen_to_overlay(Vec2 screen) const { return frame_.screen_to_overlay(screen); }
    Vec2 overlay_to_screen(Vec2 overlay) const { return frame_.overlay_to_screen(overlay); }
    /// Pixels per overlay unit.
    double overlay_scale() const { return frame_.overlay_scale(); }

    /// Last pointer position in world units (as of the last dispatched event).
    Vec2 pointer_world() const { return pointer_world_; }
    Vec2 pointer_screen() const { return pointer_screen_; }
    bool pointer_down() const { return down_; }
    /// The object receiving the current press, if any.
    ObjectHandle pressed() const { return pressed_; }
    /// What a press at this window point would go to now: the topmost overlay control, else the
    /// topmost enabled world hit box; empty when nothing would take it.
    ObjectHandle target_at(Scene& scene, Vec2 screen) const;
    /// The overlay or world control pressed most recently (the "selected" control).
    ObjectHandle last_pressed_control() const { return last_control_; }
    /// The button whose handlers a release is running right now; empty at any other time.
    ObjectHandle firing_control() const { return firing_; }

    bool multi_touch = false;
    bool cursor_visible = true;

private:
    struct Event {
        Kind kind;
        Vec2 screen;
    };
    void press(Scene& scene, Vec2 screen);
    void move(Scene& scene, Vec2 screen);
    void release(Scene& scene, Vec2 screen);
    void end_scroll();

    Frame frame_;
    std::vector<Event> queue_;
    std::vector<Event> dispatching_;
    int finger_ = -1;
    bool down_ = false;
    bool blocked_ = false;
    bool pressed_overlay_ = false;
    ObjectHandle scroll_;             ///< the scroll view this press may drag
    bool scrolling_ = false;          ///< the press drags `scroll_`: it is no longer a tap
    bool no_on_tap_ = false;          ///< a locked item in a list: says no if the press stays a tap
    Vec2 press_overlay_;              ///< where the press went down, overlay units
    ObjectHandle control_before_;     ///< the last pressed control before this press
    std::uint64_t press_serial_ = 0;  ///< counts presses; behaviours remember the one they saw
    ObjectHandle pressed_;
    ObjectHandle last_control_;
    ObjectHandle firing_;
    Vec2 pointer_world_, pointer_screen_;
};

}  // namespace tinsel
