/*
 * Gives the makeover scenes their shared moves: sliding tools in, marking step buttons lit or
 * spent, and running the item panels and the camera. Buttons and tools are addressed by name, and
 * a cache turns the name into an object. Work that takes time runs as step scripts, which look
 * their object up again after a wait because it may be gone by then. Two counters, one for
 * scrolling and one for the camera, end outdated scripts: each script keeps the number it started
 * with and quits once the counter has moved on.
 */
#include "makeover/Makeover_Script.h"

#include <algorithm>

#include "platform/game/game.h"
#include "platform/scene/playback.h"
#include "platform/scene/scene.h"
#include "platform/scene/sprite_assets.h"
#include "platform/services/settings.h"
#include "shell/Christmas_GameManager.h"
#include "shell/sound_variants.h"

using namespace tinsel;

SceneObject& Makeover_Script::named(std::string_view name) {
    auto it = cache_.find(name);
    if (it != cache_.end())
        if (SceneObject* o = it->second.get()) return *o;
    // Reached for a new name and also when the cached handle no longer leads to an object;
    // insert_or_assign then replaces the dead entry, which a plain insert would keep.
    SceneObject& o = find(name);
    cache_.insert_or_assign(std::string(name), o.handle());
    return o;
}

void Makeover_Script::button_sound_play() { play_sound_variant(*this, "Button"); }

void Makeover_Script::win_sound_play() { play_sound_variant(*this, "Win_Sound"); }

StepScript Makeover_Script::enter_sound() {
    co_await wait(0.1);
    play_sound(named("Enter"));
}

std::string Makeover_Script::slide_id(const SceneObject& o) {
    return "slide#" + std::to_string(o.handle().index());
}

void Makeover_Script::slide(std::string_view name, double x, double y) {
    SceneObject& o = named(name);
    // The id lets Makeover_Drag find this tween, read where it ends and kill it when the tool is
    // grabbed midway.
    tweens().move_local(o, {x, y}, 0.3).id(slide_id(o));
}

void set_look(SceneObject& object, Color tint) {
    if (Image* im = object.image())
        im->tint = tint;
    else if (Sprite* sp = object.sprite())
        sp->tint = tint;
}

void Makeover_Script::bring_in(std::string_view button, double x, double y) {
    slide(button, x, y);
    // The button answers from the start of the slide, not from its end.
    if (tinsel::Button* bt = named(button).button()) bt->enabled = true;
}

void Makeover_Script::leave_for(const char* key) {
    button_sound_play();
    // The key has to be in place before the load, since the loading scene opens whatever
    // `scene_name` holds.
    Christmas_GameManager::Instance().scene_name = key;
    scenes().load(2);
}

namespace {
constexpr const char* done_badge = "Done_Tick";

SceneObject* badge_of(SceneObject& button) {
    for (auto& c : button.children())
        if (c->name() == done_badge) return c.get();
    return nullptr;
}
}  // namespace

void Makeover_Script::light(std::string_view button) {
    SceneObject& b = named(button);
    set_look(b, {1, 1, 1, 1});
    if (Button* bt = b.button()) bt->enabled = true;
    // The tick is only hidden, so the next spend() finds it among the children and shows it again
    // instead of adding a second one.
    if (SceneObject* tick = badge_of(b)) tick->set_active(false);
}

void Makeover_Script::spend(std::string_view button) {
    SceneObject& b = named(button);
    // Only the look changes here: a spent button stays enabled until disable() is called for it.
    set_look(b, spent_look);
    // The step's button says "done" with a tick on its top right corner; a plain part of a
    // step (the salon's bar behind its icon) only fades.
    if (!b.button()) return;
    if (SceneObject* tick = badge_of(b)) {
        tick->set_active(true);
        return;
    }
    SceneObject& tick = scene().create(done_badge, &b);
    if (b.image()) tick.add_image();  // an overlay button's badge is an overlay picture too
    set_sprite_asset(tick, "Shell/Done_Tick");
    // The corner towards the middle of the screen: a button at the right edge is cut there.
    const double side = b.local_position().x > 0 ? -1 : 1;
    if (const Image* im = b.image()) {
        // 18 units in from both edges: a 100 by 80 button at x = 300 has side -1, so its tick sits
        // at (-32, 22); at x = -300 it sits at (32, 22).
        tick.set_local_position({side * (im->size.x / 2 - 18), im->size.y / 2 - 18, 0});
    } else if (Sprite* sp = tick.sprite()) {
        const Sprite* own = b.sprite();
        const Vec2 size = own ? own->size : Vec2{1, 1};
        // One order above the button's own sprite, so the picture does not cover its tick.
        sp->order = own ? own->order + 1 : 0;
        tick.set_local_scale({0.7, 0.7, 1});
        tick.set_local_position({side * (size.x / 2 - 0.12), size.y / 2 - 0.12, 0});
    }
}

void Makeover_Script::disable(std::string_view button) {
    if (Button* bt = named(button).button()) bt->enabled = false;
}

void Makeover_Script::enable(std::string_view button) {
    if (Button* bt = named(button).button()) bt->enabled = true;
}

ScrollView* Makeover_Script::auto_scrolling(ObjectHandle view, int epoch, std::uint64_t touches) const {
    SceneObject* v = view.get();
    ScrollView* sv = v ? v->scroll_view() : nullptr;
    // A finger on the list has it now; a newer auto-scroll has the panels.
    return sv && sv->touches == touches && epoch == scroll_epoch_ ? sv : nullptr;
}

StepScript Makeover_Script::AutoScroll(ObjectHandle view, double start, double end, double duration) {
    // Raised before the view is checked, so a call with a missing view still stops the scroll that
    // is running.
    const int epoch = ++scroll_epoch_;
    SceneObject* v = view.get();
    if (!v || !v->scroll_view()) co_return;
    const std::uint64_t touches = v->scroll_view()->touches;
    // A panel opened again starts from the top at once instead of jumping there after the pause.
    v->scroll_view()->position = std::clamp(start, 0.0, 1.0);
    co_await wait(0.5);
    // There and back: the way down shows every choice, the way up brings the first ones back,
    // so no item is left out of sight by the hint.
    const double legs[2][2] = {{start, end}, {end, start}};
    for (const auto& leg : legs) {
        // `last` is read afresh for each leg; otherwise the pause between the legs would count as
        // scrolling time and the way back would start with a jump.
        double t = 0, last = game().time();
        while (t < 1) {
            // Each frame adds its own game time, as a fraction of the duration.
            double now = game().time();
            // With a duration of 2, a frame of 0.02 s adds 0.01. A duration of zero or less
            // finishes the leg in one frame.
            t += duration > 0 ? (now - last) / duration : 1;
            last = now;
            ScrollView* sv = auto_scrolling(view, epoch, touches);
            if (!sv) co_return;
            // The last frame may carry t past 1; the min makes the leg end exactly on its target.
            sv->position = std::clamp(leg[0] + (leg[1] - leg[0]) * std::min(t, 1.0), 0.0, 1.0);
            co_await next_frame();
        }
        if (&leg == &legs[0]) co_await wait(0.3);  // a moment at the end of the list
    }
}

void Makeover_Script::focus(ObjectRef& camera, Vec3 local, double level, bool up, bool full_view) {
    // Raised before the new script starts, so this glide carries the new number and only the older
    // ones stop. Without `full_view` the number stays the same and running glides go on beside
    // this one.
    if (full_view) ++focus_epoch_;
    if (SceneObject* cam = camera.get()) start_script(camera_focus(cam->handle(), local, level, up, focus_epoch_));
}

StepScript Makeover_Script::camera_focus(ObjectHandle camera, Vec3 local, double level, bool up, int epoch) {
    if (SceneObject* cam = camera.get()) {
        tweens().move_local(*cam, local, 0.5);
        if (cam->camera()) cam->camera()->glide = Camera::Glide{local.xy(), level};
    }
    // 80 steps of 0.05 change the zoom by at most 4.
    for (int i = 0; i < 80; ++i) {
        co_await wait(0.01);
        if (epoch != focus_epoch_) co_return;
        SceneObject* cam = camera.get();
        if (!cam || !cam->camera()) co_return;
        double& zoom = cam->camera()->zoom;
        // The zoom passes the level by up to one step: with level 2, raising from 1.98 ends at
        // 2.03, and lowering from 2.03 ends at 1.98.
        if (up && zoom <= level)
            zoom += 0.05;
        else if (!up && zoom > level)
            zoom -= 0.05;
    }
    // Landed: the glide is over unless a later one took its place.
    if (SceneObject* cam = camera.get(); cam && cam->camera()) {
        auto& glide = cam->camera()->glide;
        // A later focus has stored its own target in `glide`, so only a glide that still has this
        // script's centre and level is cleared.
        if (glide && glide->zoom == level && glide->centre.x == local.x && glide->centre.y == local.y) glide.reset();
    }
}

std::string Makeover_Script::pressed_key() {
    SceneObject* control = game().input().last_pressed_control().get();
    return control ? control->name() : std::string();
}

void Makeover_Script::close_all(const std::vector<ObjectRef*>& panels) {
    for (ObjectRef* p : panels)
        if (SceneObject* o = p->get()) o->set_active(false);
}

void Makeover_Script::open_only(const std::vector<ObjectRef*>& panels, ObjectRef& panel, ObjectRef& scroll) {
    // Panels are compared by address, so `panel` must be the very reference held in the list, not
    // a copy of it.
    for (ObjectRef* p : panels)
        if (p != &panel)
            if (SceneObject* o = p->get()) o->set_active(false);
    if (SceneObject* o = panel.get()) o->set_active(true);
    // Position 1 is the top of the list and 0 the bottom, one second each way.
    if (SceneObject* v = scroll.get()) start_script(AutoScroll(v->handle(), 1, 0, 1));
}

void Makeover_Script::restore_unlocks(std::string_view container, const std::vector<ObjectRef>& items) {
    for (const ObjectRef& ref : items) {
        SceneObject* item = ref.get();
        if (!item) continue;
        // The key has no separator: container "Lips_Container" and item "A" give
        // "Lips_ContainerA". Renaming either one loses the stored unlock.
        if (settings().get_int(std::string(container) + item->name()) != 1) continue;
        // The lock badge must be the item's first child.
        if (SceneObject* badge = item->child(0)) badge->set_active(false);
        if (Button* b = item->button()) b->enabled = true;
    }
}

const AssetRef* Makeover_Script::sprite_in(const std::vector<AssetRef>& list, const std::string& name) {
    // The first match wins. The result points into `list`, so it is good only while that vector
    // lives unchanged.
    for (const AssetRef& a : list)
        if (sprite_name_of(a.path) == name) return &a;
    return nullptr;
}

void Makeover_Script::wear(SceneObject& layer, const std::string& asset) {
    set_sprite_asset(layer, asset);
    if (Sprite* sp = layer.sprite()) sp->enabled = true;
    layer.set_active(true);
}

SceneObject* Makeover_Script::fly_in(ObjectRef& templ, SceneObject& holder, const std::string& asset,
                                     Vec2 rest) {
    SceneObject* original = templ.get();
    if (!original) return nullptr;
    Vec2 at = game().input().pointer_world();
    SceneObject& item = scene().instantiate(*original, &holder);
    // The start is a world position, but the flight below is local to the holder and keeps the
    // local z that results here.
    item.set_position({at.x, at.y, 0});
    wear(item, asset);
    tweens().move_local(item, {rest.x, rest.y, item.local_position().z}, 0.3);
    tweens().scale(item, Vec3{1, 1, 1}, 0.3).ease(Ease::OutBack);
    return &item;
}
