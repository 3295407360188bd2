#include "platform/input/input.h"

#include <algorithm>
#include <cmath>

#include "platform/content/registry.h"
#include "platform/input/locked.h"
#include "platform/input/scroll.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/contain.h"
#include "platform/scene/scene.h"

namespace tinsel {

void Input::push(Kind kind, Vec2 screen, int finger) {
    if (kind == Kind::Down) {
        if (finger_ >= 0) return;  // single touch: a second finger is ignored
        finger_ = finger;
    } else if (finger != finger_) {
        return;
    }
    if (kind == Kind::Up) finger_ = -1;
    queue_.push_back({kind, screen});
}

void Input::reset() {
    if (SceneObject* o = pressed_.get(); o && o->button()) o->button()->held = false;
    queue_.clear();
    finger_ = -1;
    down_ = false;
    pressed_ = {};
    pressed_overlay_ = false;
    end_scroll();
}

void Input::dispatch(Scene& scene) {
    if (blocked_) {
        queue_.clear();
        return;
    }
    // Handlers may load scenes or queue nothing new; take the queue first. Both vectors keep
    // their capacity from frame to frame.
    dispatching_.clear();
    dispatching_.swap(queue_);
    for (std::size_t i = 0; i < dispatching_.size(); ++i) {
        const Event e = dispatching_[i];
        if (on_dispatch) on_dispatch(e.kind, e.screen);
        switch (e.kind) {
            case Kind::Down: press(scene, e.screen); break;
            case Kind::Move: move(scene, e.screen); break;
            case Kind::Up: release(scene, e.screen); break;
        }
    }
}

namespace {
// Down goes to every live behaviour and marks it with the press; drags and the release go
// only to the behaviours so marked, so one attached (or enabled) mid-press sees none of it.
void send(SceneObject& o, const PointerEvent& ev, Input::Kind kind, std::uint64_t press) {
    for (std::size_t i = 0; i < o.behaviours().size(); ++i) {
        Behaviour& b = *o.behaviours()[i];
        if (b.removed() || !b.live()) continue;
        if (kind == Input::Kind::Down) b.set_press(press);
        else if (b.press() != press) continue;
        switch (kind) {
            case Input::Kind::Down: contain(b, "on_pointer_down", [&] { b.on_pointer_down(ev); }); break;
            case Input::Kind::Move: contain(b, "on_pointer_drag", [&] { b.on_pointer_drag(ev); }); break;
            case Input::Kind::Up: contain(b, "on_pointer_up", [&] { b.on_pointer_up(ev); }); break;
        }
    }
}

// Something shrunk to nothing (a spent lock badge at scale 0) takes no press, even at its centre.
bool takes_press(const Rect& r, Vec2 p) { return r.max.x > r.min.x && r.max.y > r.min.y && r.contains(p); }

// Topmost overlay control under an overlay point: the last in drawing (scene) order. A paused
// scene's frozen objects take no press: only what runs while paused (its panel) is there.
SceneObject* overlay_hit(Scene& scene, Vec2 p) {
    SceneObject* hit = nullptr;
    SceneObject* canvas = scene.canvas_object();
    if (!canvas) return nullptr;
    scene.for_each([&](SceneObject& o) {
        if (!o.on_canvas() || !o.active_in_hierarchy() || scene.frozen(o)) return;
        bool control = o.button() || o.scroll_view() || (o.image() && o.image()->blocks_pointer);
        if (control && takes_press(drawn_overlay_rect(o), p) && inside_scroll_clips(o, p)) hit = &o;
    });
    return hit;
}

SceneObject* world_hit(Scene& scene, Vec2 p) {
    SceneObject* hit = nullptr;
    scene.for_each([&](SceneObject& o) {
        const SceneObject& c = o;  // looking only: mutable access files the box as moved
        if (!c.hitbox() || !c.hitbox()->enabled || o.on_canvas() || !o.active_in_hierarchy() || scene.frozen(o))
            return;
        if (!takes_press(o.hitbox_rect(), p)) return;
        if (!hit || o.draw_order() >= hit->draw_order()) hit = &o;
    });
    return hit;
}

void fire(SceneObject& owner, Button& button) {
    // By index, the button asked for afresh before each call: a handler may change the bindings
    // or take the button away (a destroyed object's memory lasts the frame), and nothing is
    // copied whole, so a press allocates nothing.
    ObjectHandle self = owner.handle();
    auto still = [&] { return owner.button() == &button; };
    static std::string name;  // the handler's, for a failure's message (one game thread)
    const std::size_t bindings = button.on_click.size();
    for (std::size_t k = 0; k < bindings && still() && k < button.on_click.size(); ++k) {
        const HandlerBinding& bind = button.on_click[k];
        SceneObject* target = bind.target.get();
        if (!target) continue;
        for (std::size_t i = 0; i < target->behaviours().size(); ++i) {
            Behaviour& b = *target->behaviours()[i];
            if (b.removed() || !b.type()) continue;
            auto h = b.type()->handlers.find(bind.handler);
            if (h == b.type()->handlers.end()) continue;
            name.assign(bind.handler);
            // One failing handler is logged; the button's other handlers still run.
            contain(b, name, [&] { h->second(b, bind.args); });
            break;
        }
    }
    const std::size_t listeners = button.listeners.size();
    for (std::size_t k = 0; k < listeners && still() && k < button.listeners.size(); ++k) {
        std::function<void()> l = button.listeners[k];  // small: kept in place, not allocated
        contain(self.get(), "button listener", l);
    }
}
}  // namespace

void fire_button(SceneObject& owner) {
    if (owner.button()) fire(owner, *owner.button());
}

ObjectHandle Input::target_at(Scene& scene, Vec2 screen) const {
    SceneObject* target = overlay_hit(scene, screen_to_overlay(screen));
    if (!target) target = world_hit(scene, screen_to_world(screen, scene));
    return target ? target->handle() : ObjectHandle{};
}

void Input::end_scroll() {
    scroll_ = {};
    scrolling_ = false;
    no_on_tap_ = false;
}

void Input::press(Scene& scene, Vec2 screen) {
    end_scroll();
    down_ = true;
    pointer_screen_ = screen;
    pointer_world_ = screen_to_world(screen, scene);
    if (!frame_.contains_screen(screen)) {  // a bar: nothing parked off-stage can be pressed
        pressed_ = {};
        pressed_overlay_ = false;
        return;
    }
    Vec2 overlay = screen_to_overlay(screen);
    SceneObject* target = overlay_hit(scene, overlay);
    pressed_overlay_ = target != nullptr;
    if (!target) target = world_hit(scene, pointer_world_);
    pressed_ = target ? target->handle() : ObjectHandle{};
    if (!target) return;
    ++press_serial_;
    // A press on a list's gaps drags it at once; one on an item only once it moves (move()).
    SceneObject* view = !pressed_overlay_ ? nullptr : target->scroll_view() ? target : enclosing_scroll_view(*target);
    if (view) {
        ++view->scroll_view()->touches;
        scroll_ = view->handle();
        scrolling_ = view == target;
        press_overlay_ = overlay;
    }
    if (Button* b = target->button()) {
        control_before_ = last_control_;
        last_control_ = target->handle();
        // Only a live button goes down (and may fire); a disabled one shows nothing, a
        // locked one says no (in a list, once the press has shown itself a tap).
        b->held = b->enabled && !b->locked;
        if (b->locked) {
            if (view) no_on_tap_ = true;
            else answer_locked(scene, *target);
        }
    }
    PointerEvent ev{pressed_overlay_ ? overlay : pointer_world_, screen};
    send(*target, ev, Kind::Down, press_serial_);
}

void Input::move(Scene& scene, Vec2 screen) {
    Vec2 before = screen_to_overlay(pointer_screen_);
    pointer_screen_ = screen;
    pointer_world_ = screen_to_world(screen, scene);
    SceneObject* target = pressed_.get();
    if (!down_ || !target) return;
    Vec2 overlay = screen_to_overlay(screen);
    if (SceneObject* view = scroll_.get()) {
        if (!scrolling_ && std::hypot(overlay.x - press_overlay_.x, overlay.y - press_overlay_.y) > scroll_slop) {
            // No longer a tap: the item is let go, and the list catches up with the finger.
            scrolling_ = true;
            no_on_tap_ = false;
            if (Button* b = target->button()) {
                b->held = false;
                if (last_control_ == target->handle()) last_control_ = control_before_;
            }
            before = press_overlay_;
        }
        if (scrolling_) scroll_by(*view, overlay.y - before.y);
    }
    PointerEvent ev{pressed_overlay_ ? overlay : pointer_world_, screen};
    send(*target, ev, Kind::Move, press_serial_);
}

void Input::release(Scene& scene, Vec2 screen) {
    pointer_screen_ = screen;
    pointer_world_ = screen_to_world(screen, scene);
    down_ = false;
    SceneObject* target = pressed_.get();
    pressed_ = {};
    const bool tap = !scrolling_, no_on_tap = no_on_tap_;
    end_scroll();
    if (!target) return;
    Vec2 overlay = screen_to_overlay(screen);
    PointerEvent ev{pressed_overlay_ ? overlay : pointer_world_, screen};
    send(*target, ev, Kind::Up, press_serial_);
    if (Button* b = target->button()) {
        if (tap && no_on_tap && b->locked && target->active_in_hierarchy()) answer_locked(scene, *target);
        // A press that began on a disabled button never fires it, even if its step lights it
        // before the finger lifts: only code enabling it re-arms it for the next press.
        const bool armed = b->held;
        b->held = false;
        // Let go in a bar is let go off the button, even over the part the bar hides.
        bool inside = frame_.contains_screen(screen) &&
                      (pressed_overlay_ ? drawn_overlay_rect(*target).contains(overlay) &&
                                              inside_scroll_clips(*target, overlay)
                                        : (target->hitbox() && target->hitbox_rect().contains(pointer_world_)));
        if (armed && inside && b->enabled && !b->locked && target->active_in_hierarchy()) {
            // Before the handlers: a second tap queued in this same frame finds it spent.
            if (b->once) b->enabled = false;
            firing_ = target->handle();
            fire(*target, *b);
            firing_ = {};
        }
    }
}

}  // namespace tinsel
