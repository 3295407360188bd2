/*
 * Leads a nail salon through cleaning, choosing a shape, clipping, picking off the tips and
 * painting. Each button starts a short timed script that slides a tool in and attaches a drag to
 * it; the drag raises the counters, and update compares them with their totals and runs the
 * matching completion. A completion puts the tool away, spends its bar and lights the next one,
 * which is what keeps the steps in order. A pointing hand follows the tool that waits to be picked
 * up, and painting can be repeated with another colour.
 */
#include "makeover/Christmas_Nails_Script.h"

#include "makeover/Christmas_Nails_Drag.h"
#include "platform/game/game.h"
#include "platform/scene/playback.h"
#include "platform/scene/scene.h"
#include "platform/scene/sprite_assets.h"
#include "platform/services/ads.h"
#include "shell/Christmas_GameManager.h"

using namespace tinsel;

TINSEL_BEHAVIOUR(Christmas_Nails_Script, t) {
    t.loads({2, 1});
    t.field("camera", &Christmas_Nails_Script::camera);
    t.field("main_container", &Christmas_Nails_Script::main_container);
    t.field("canvas", &Christmas_Nails_Script::canvas);
    t.field("nail_shape", &Christmas_Nails_Script::nail_shape);
    t.field("polish_shape", &Christmas_Nails_Script::polish_shape);
    t.field("nail_shape_scroll", &Christmas_Nails_Script::nail_shape_scroll);
    t.field("polish_scroll", &Christmas_Nails_Script::polish_scroll);
    t.handler("nail_clean_btn", &Christmas_Nails_Script::nail_clean_btn);
    t.handler("nails_shape_btn", &Christmas_Nails_Script::nails_shape_btn);
    t.handler("nail_shape_btn", &Christmas_Nails_Script::nail_shape_btn);
    t.handler("nail_cutter_btn", &Christmas_Nails_Script::nail_cutter_btn);
    t.handler("nail_remover_btn", &Christmas_Nails_Script::nail_remover_btn);
    t.handler("polish_btn", &Christmas_Nails_Script::polish_btn);
    t.handler("polish_select_btn", &Christmas_Nails_Script::polish_select_btn);
    t.handler("home_btn", &Christmas_Nails_Script::home_btn);
    t.handler("next_btn", &Christmas_Nails_Script::next_btn);
    needs_makeover_basics(t);
    // clang-format off
    t.needs({"Nail_Cleaner", "Nail_Cutter", "Nail_Remover", "Nail_Polish", "Bar1", "Bar2", "Bar3", "Bar4", "Bar5",
             "Nail_Clean_Icon", "Hand1_Nails_Container", "Hand_Nail1", "Hand_Nail2", "H_Nail1", "H_Nail2",
             "Hand1_Remove1", "Hand1_Remove2", "Hand1_Remove3", "Hand1_Remove4", "Hand1_Remove5", "Hand2_Remove1",
             "Hand2_Remove2", "Hand2_Remove3", "Hand2_Remove4", "Hand2_Remove5", "Home", "Next", "Down_Sound",
             "Up_Sound", "Enter", "Tool_Hand"});
    // clang-format on
}

// The names match the drag's lift table, and their number is the 10 that update waits for in
// clipping and picking.
const char* const Christmas_Nails_Script::tips[10] = {
    "Hand1_Remove1", "Hand1_Remove2", "Hand1_Remove3", "Hand1_Remove4", "Hand1_Remove5",
    "Hand2_Remove1", "Hand2_Remove2", "Hand2_Remove3", "Hand2_Remove4", "Hand2_Remove5"};

// Shape "oval" with colour "3" gives "Nail-oval/nail-style-3". Both parts are names of panel
// objects, so renaming one of those changes the asset that is looked for.
std::string Christmas_Nails_Script::painted_asset(const std::string& shape, const std::string& colour) {
    return "Nail-" + shape + "/nail-style-" + colour;
}

std::string Christmas_Nails_Script::shaped_asset(const std::string& shape) {
    return "Nail-" + shape + "/nail-" + shape;
}

std::string Christmas_Nails_Script::brush_asset(const std::string& colour) {
    return "nail_bottle-stick-" + colour;
}

namespace {
// Cleaning and painting finish at this count, so the nails container needs at least this many
// spots that can be touched; with fewer, neither step would end.
constexpr int spot_total = 135;

// The key of a panel choice is the name of the object its button sits under.
std::string chosen_key(Behaviour& b) {
    // Empty when no control is remembered or it has no parent; callers must then leave the current
    // choice alone.
    SceneObject* control = b.game().input().last_pressed_control().get();
    return control && control->parent() ? control->parent()->name() : std::string();
}

// Only the sprite is switched, so the object stays active along with its children and hit box.
void show(SceneObject& o, bool shown) {
    if (Sprite* sp = o.sprite()) sp->enabled = shown;
}
}  // namespace

template <class F>
void Christmas_Nails_Script::for_each_spot(F&& f) {
    // Visits the direct children only, switched off or not, which lets polish_select_btn bring
    // back spots that cleaning had deactivated.
    for (auto& spot : named("Hand1_Nails_Container").children()) f(*spot);
}

std::string Christmas_Nails_Script::icon(int bar) const { return "Bar" + std::to_string(bar) + "/#0"; }

void Christmas_Nails_Script::light_bar(int bar) {
    light("Bar" + std::to_string(bar));
    light(icon(bar));
}

void Christmas_Nails_Script::spend_bar(int bar) {
    spend("Bar" + std::to_string(bar));
    spend(icon(bar));
}

void Christmas_Nails_Script::show_nails(const char* a, const char* b, const std::string& asset) {
    for (const char* n : {a, b}) {
        SceneObject& o = named(n);
        set_sprite_asset(o, asset);
        show(o, true);
    }
}

// Called with true at the start of both clipping and picking. Each touch turns one box off, so
// after ten cuts none would react to the remover without this.
void Christmas_Nails_Script::set_tip_boxes(bool enabled) {
    for (const char* tip : tips)
        if (HitBox* h = named(tip).hitbox()) h->enabled = enabled;
}

// May be called again for a tool that is already in use, as each new polish colour does: the box
// and the drag are added only if absent.
void Christmas_Nails_Script::attach_drag(const char* name) {
    SceneObject& tool = named(name);
    // A finished step took the tool's hit box away; painting again gives the brush it back.
    if (!tool.hitbox()) {
        HitBox& box = tool.add_hitbox();
        box.size = Christmas_Nails_Drag::resting_size(name);
    }
    tool.hitbox()->enabled = true;
    if (!tool.get<Christmas_Nails_Drag>()) tool.add_behaviour<Christmas_Nails_Drag>();
    point_at(name);
}

// Following starts at once because the tool may still be sliding in, and the hand has to arrive
// with it.
void Christmas_Nails_Script::point_at(const char* name) {
    pointed_ = named(name).handle();
    held_ = false;
    following_ = true;
    place_hand();
}

void Christmas_Nails_Script::tool_held(bool held) {
    held_ = held;
    following_ = !held;  // let go, it may go back to its rest
    place_hand();
}

// Shows the hand only when there is a tool with a pointing entry and nobody holds it. An empty
// handle, left by put_away or by a destroyed tool, hides it.
void Christmas_Nails_Script::place_hand() {
    SceneObject& hand = named("Tool_Hand");
    SceneObject* tool = pointed_.get();
    const Christmas_Nails_Drag::Pointing* p = tool ? Christmas_Nails_Drag::pointing(tool->name()) : nullptr;
    const bool shown = p && !held_;
    // This runs on every update while a tool moves, so the sprite and the bobbing tween are
    // touched only when visibility really changes.
    if (shown != hand_shown_) {
        hand_shown_ = shown;
        if (SceneObject* art = hand.child(0)) show(*art, shown);
        // Hidden, it need not bob.
        if (shown) tweens().play("tool_hand");
        else tweens().pause("tool_hand");
    }
    if (!shown) return;
    Vec3 at = tool->position();
    // The offset is added to the tool's position without turning or scaling: a Nail_Cutter at
    // (0.35, 1.56) puts the hand at (0.8, 1.11). The hand keeps its own z and so its depth.
    hand.set_position({at.x + p->at.x, at.y + p->at.y, hand.position().z});
    hand.set_local_rotation({0, 0, p->angle});
}

void Christmas_Nails_Script::put_away(const char* name, double x, double y) {
    SceneObject& tool = named(name);
    // The hand lets go before the tool slides off, or it would follow it out of view. Another
    // tool's hand is left alone.
    if (pointed_.get() == &tool) {
        pointed_ = {};
        place_hand();
    }
    // Drag and hit box both go, so a finished tool cannot be grabbed on its way out. This is
    // reached from update, not from the drag's own overlap callback, so the drag is not removed
    // while it is still running.
    tool.remove<Christmas_Nails_Drag>();
    tool.remove_hitbox();
    slide(name, x, y);
    start_script(enter_sound());
}

// The salon is switched off while a panel is open, so its tools and buttons are not active behind
// the choice; close_panel undoes each switch.
void Christmas_Nails_Script::open_panel(ObjectRef& panel) {
    if (SceneObject* m = main_container.get()) m->set_active(false);
    if (SceneObject* c = canvas.get()) c->set_active(true);
    if (SceneObject* p = panel.get()) p->set_active(true);
}

void Christmas_Nails_Script::close_panel(ObjectRef& panel) {
    if (SceneObject* p = panel.get()) p->set_active(false);
    if (SceneObject* c = canvas.get()) c->set_active(false);
    if (SceneObject* m = main_container.get()) m->set_active(true);
}

// ---- camera ---------------------------------------------------------------------------------

void Christmas_Nails_Script::camera_zoom_in() {
    SceneObject* cam = camera.get();
    if (!cam || !cam->camera()) return;
    // The zoom changes at once and only the position glides, over 0.1 seconds.
    cam->camera()->zoom = 1.15;
    tweens().move_local(*cam, {0.47, 0.95, -10}, 0.1);
}

void Christmas_Nails_Script::camera_zoom_out() {
    SceneObject* cam = camera.get();
    if (!cam || !cam->camera()) return;
    tweens().kill(*cam);  // a zoom-in glide still under way must not carry the view off again
    cam->set_local_position({0, 0.95, -10});
    cam->camera()->zoom = 1;
}

// ---- the sequence ---------------------------------------------------------------------------

void Christmas_Nails_Script::start() {
    play_sound_if_silent(named("Bg_Sound"));
    // The bob moves the hand's child, because place_hand keeps setting the position of the hand
    // itself and would overwrite it. The tween loops without end and must exist before the first
    // place_hand, which plays or pauses it by its id.
    if (SceneObject* art = named("Tool_Hand").child(0))
        tweens()
            .move_local_y(*art, art->local_position().y - 0.12, 0.45)
            .ease(Ease::InOutSine)
            .loops(-1, Loop::Yoyo)
            .id("tool_hand");
    place_hand();
    // Patches start hidden and the cleaner shows them one by one, so a visible patch marks a
    // cleaned spot.
    for_each_spot([](SceneObject& spot) {
        if (SceneObject* patch = spot.child(0)) patch->set_active(false);
    });
}

void Christmas_Nails_Script::nail_clean_btn() { start_script(clean_step()); }

// The first wait lets the button sound and react; the second gives the tool time to slide in
// before it can be dragged.
StepScript Christmas_Nails_Script::clean_step() {
    button_sound_play();
    co_await wait(0.2);
    disable("Nail_Clean_Icon");
    slide("Nail_Cleaner", -2.65, 1.38);
    start_script(enter_sound());
    co_await wait(0.3);
    attach_drag("Nail_Cleaner");
}

void Christmas_Nails_Script::nails_shape_btn() { start_script(shape_panel()); }

StepScript Christmas_Nails_Script::shape_panel() {
    button_sound_play();
    co_await wait(0.2);
    open_panel(nail_shape);
    if (SceneObject* v = nail_shape_scroll.get()) start_script(AutoScroll(v->handle(), 1, 0, 1));
}

void Christmas_Nails_Script::nail_shape_btn() {
    button_sound_play();
    std::string key = chosen_key(*this);
    if (key.empty()) return;
    // Stored before the closing check, so the last tap within the 0.3 seconds decides the shape
    // while the closing script runs once.
    Christmas_GameManager::Instance().nail_shape = key;
    // A second tap while the panel closes changes the choice, not the steps.
    if (shape_closing_) return;
    shape_closing_ = true;
    start_script(shape_chosen());
}

StepScript Christmas_Nails_Script::shape_chosen() {
    co_await wait(0.3);
    // Lowered again because the shape panel can be reopened; left up, a later choice would be
    // stored but its panel would not close.
    shape_closing_ = false;
    close_panel(nail_shape);
    win_sound_play();
    light_bar(3);
    // The shape can be chosen again until clipping starts.
    enable(icon(2));
}

void Christmas_Nails_Script::nail_cutter_btn() {
    button_sound_play();
    // Locked right away rather than after the wait in cutter_step, so the shape panel cannot be
    // opened in between.
    disable(icon(2));
    spend_bar(2);
    start_script(cutter_step());
}

StepScript Christmas_Nails_Script::cutter_step() {
    co_await wait(0.2);
    disable(icon(3));
    slide("Nail_Cutter", 0.35, 1.56);
    start_script(enter_sound());
    co_await wait(0.3);
    attach_drag("Nail_Cutter");
    // The tips react only once the cutter can be dragged, after it has slid in.
    set_tip_boxes(true);
}

void Christmas_Nails_Script::nail_remover_btn() { start_script(remover_step()); }

StepScript Christmas_Nails_Script::remover_step() {
    button_sound_play();
    co_await wait(0.2);
    disable(icon(4));
    slide("Nail_Remover", 0.4, 1.31);
    start_script(enter_sound());
    co_await wait(0.3);
    attach_drag("Nail_Remover");
    set_tip_boxes(true);
}

void Christmas_Nails_Script::polish_btn() { start_script(polish_panel()); }

StepScript Christmas_Nails_Script::polish_panel() {
    button_sound_play();
    co_await wait(0.2);
    open_panel(polish_shape);
    if (SceneObject* v = polish_scroll.get()) start_script(AutoScroll(v->handle(), 1, 0, 1));
}

void Christmas_Nails_Script::polish_select_btn() {
    button_sound_play();
    std::string colour = chosen_key(*this);
    if (colour.empty()) return;
    SceneObject& brush = named("Nail_Polish");
    set_sprite_asset(brush, brush_asset(colour));
    if (SceneObject* c = brush.child(0)) set_sprite_asset(*c, brush_asset(colour));
    slide("Nail_Polish", 0.28, 1.46);
    start_script(enter_sound());
    // Puts all spots back to unpainted, whether cleaning switched them off or an earlier colour
    // was half done: patch shown, hit box on, spot active.
    for_each_spot([](SceneObject& spot) {
        if (SceneObject* patch = spot.child(0)) patch->set_active(true);
        if (HitBox* h = spot.hitbox()) h->enabled = true;
        spot.set_active(true);
    });
    show_nails("Hand_Nail1", "Hand_Nail2",
               painted_asset(Christmas_GameManager::Instance().nail_shape, colour));
    attach_drag("Nail_Polish");
    close_panel(polish_shape);
    // Counter and latch are reset together. With the old count the step would end at once, and
    // with the latch still up a second colour would never complete.
    polish_count = 0;
    polish_helper = false;
    // The colour panel stays open to a new colour at any time.
    enable(icon(5));
}

void Christmas_Nails_Script::nail_cutter_anim_calling() { start_script(cutter_anim()); }

// Shows the first picture 0.1 seconds after a cut and the second 0.2 seconds later. Quick cuts may
// overlap, but each run ends on nail-cutter-2, so the tool comes to rest on that picture.
StepScript Christmas_Nails_Script::cutter_anim() {
    co_await wait(0.1);
    set_sprite_asset(named("Nail_Cutter"), "nail-cutter-1");
    co_await wait(0.2);
    set_sprite_asset(named("Nail_Cutter"), "nail-cutter-2");
}

void Christmas_Nails_Script::home_btn() {
    button_sound_play();
    ads().show_interstitial();
    scenes().load(1);
}

void Christmas_Nails_Script::next_btn() {
    stop_sound(named("Bg_Sound"));
    leave_for("makeup");
}

// ---- completions ----------------------------------------------------------------------------

void Christmas_Nails_Script::update() {
    // The hand follows the tool it points at only while the tool may move (tweens run after
    // updates, so the frame a move ends in is still followed).
    if (following_) {
        place_hand();
        SceneObject* tool = pointed_.get();
        // Ends the following once the tool has no tween left or there is no tool, which spares the
        // work on idle frames.
        following_ = tool && tweens().is_tweening(*tool);
    }
    // Each latch is raised before its completion runs, so a step finishes once although its
    // counter stays at the total. Only polish_helper is lowered again, by a new colour.
    if (!nails_helper && nails_count >= spot_total) {
        nails_helper = true;
        complete_cleaning();
    }
    // An exact match is enough here: the ten tips each turn their box off when touched, so the
    // count rises one at a time and stops at 10.
    if (!nail_cut_helper && nail_cut == 10) {
        nail_cut_helper = true;
        complete_clipping();
    }
    if (!nail_remove_helper && nail_remove == 10) {
        nail_remove_helper = true;
        complete_picking();
    }
    if (!polish_helper && polish_count >= spot_total) {
        polish_helper = true;
        complete_painting();
    }
}

void Christmas_Nails_Script::complete_cleaning() {
    put_away("Nail_Cleaner", -2.84, 4.5);
    // The last spot is cleaned with the sponge in hand and the camera close. The drag that would
    // zoom out on release has just been removed, so the view is restored here.
    camera_zoom_out();
    show(named("Hand_Nail1"), false);
    show(named("Hand_Nail2"), false);
    // Spots wait switched off, patches ready, until a polish colour is chosen. Left active, their
    // patches would stay on the hands during clipping and picking.
    for_each_spot([](SceneObject& spot) {
        if (SceneObject* patch = spot.child(0)) patch->set_active(true);
        spot.set_active(false);
    });
    spend_bar(1);
    light_bar(2);
    win_sound_play();
}

// No camera call is needed, as the cutter does not zoom in when held; the same goes for the
// remover.
void Christmas_Nails_Script::complete_clipping() {
    put_away("Nail_Cutter", 0.35, 4.42);
    spend_bar(3);
    light_bar(4);
    win_sound_play();
}

void Christmas_Nails_Script::complete_picking() {
    put_away("Nail_Remover", 0.4, 5.07);
    // The nails take the shape picked earlier, read from the game manager, so the last choice made
    // before clipping is the one shown.
    show_nails("H_Nail1", "H_Nail2", shaped_asset(Christmas_GameManager::Instance().nail_shape));
    spend_bar(4);
    light_bar(5);
    light(icon(5) + "/#0");
    win_sound_play();
}

// Runs again after each fully painted colour. Home and Next then slide to the places they already
// hold, so repeating it does no more than replay the celebration.
void Christmas_Nails_Script::complete_painting() {
    put_away("Nail_Polish", 0.28, 4.19);
    for_each_spot([](SceneObject& spot) { spot.set_active(false); });
    camera_zoom_out();
    slide("Home", 4.28, 0.4);
    slide("Next", 4.28, 1.43);
    win_sound_play();
    play_particles(named("pp3"));
    play_particles(named("pp2"));
    play_particles(named("pp1"));
}
