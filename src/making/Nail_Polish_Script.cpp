#include "making/Nail_Polish_Script.h"

#include <array>

#include "making/IngredientDrag.h"
#include "making/making_ops.h"
#include "platform/scene/playback.h"
#include "shell/sound_variants.h"
#include "platform/scene/game.h"
#include "platform/scene/sprite_assets.h"
#include "shell/Christmas_GameManager.h"

using tinsel::Ease;
using tinsel::Loop;
using tinsel::SceneObject;
using tinsel::StepScript;
using tinsel::Vec2;
using tinsel::wait;

namespace {

struct Colour {
    const char* name;
    const char* tween_id;
};
constexpr std::array<Colour, 5> colours{{
    {"Red", "red_ind4"}, {"Purple", "purple_ind4"}, {"Blue", "blue_ind4"}, {"Green", "green_ind4"}, {"Pink", "pink_ind4"},
}};

std::string bottle_of(int c) { return std::string(colours[c].name) + "_Bottle"; }
std::string indicator_of(int c) { return bottle_of(c) + "_Ind"; }
// The red bottle's indicator has two sparkles, the others three.
int sparkles_of(int c) { return c == 0 ? 2 : 3; }

const char* const bowl_layers[] = {"Water_in_Bowl", "Base_in_Bowl", "Glitter_in_Bowl", "Steel_in_Bowl", "Color_in_Bowl"};

}  // namespace

/// One ingredient pour and what it brings in next ("next_indicator" empty: the spoon).
struct Nail_Polish_Script::Pour {
    const char* object;
    Vec2 pose;
    double angle;
    const char* particle;
    const char* sound;
    const char* layer;  // nullptr: nothing grows in the bowl
    const char* next;
    Vec2 next_to;
    const char* next_indicator;
    Vec2 indicator_to;
    const char* indicator_id;
};

namespace {
using Pour = Nail_Polish_Script::Pour;
}

TINSEL_BEHAVIOUR(Nail_Polish_Script, t) {
    t.field("color_name", &Nail_Polish_Script::color_name);
    t.field("obj", &Nail_Polish_Script::obj);
    t.field("threshold", &Nail_Polish_Script::threshold);
    t.handler("red_btn", &Nail_Polish_Script::red_btn);
    t.handler("purple_btn", &Nail_Polish_Script::purple_btn);
    t.handler("blue_btn", &Nail_Polish_Script::blue_btn);
    t.handler("green_btn", &Nail_Polish_Script::green_btn);
    t.handler("pink_btn", &Nail_Polish_Script::pink_btn);
    t.handler("jar_cap_btn", &Nail_Polish_Script::jar_cap_btn);
    t.handler("next_btn", &Nail_Polish_Script::next_btn);
    t.handler("home_btn", &Nail_Polish_Script::home_btn);
    t.handler("red_bottle_drag", &Nail_Polish_Script::red_bottle_drag);
    t.handler("water_bottle_drag", &Nail_Polish_Script::water_bottle_drag);
    t.handler("base_drag", &Nail_Polish_Script::base_drag);
    t.handler("cucumber_drag", &Nail_Polish_Script::cucumber_drag);
    t.handler("glitter_bottle_drag", &Nail_Polish_Script::glitter_bottle_drag);
    t.handler("steel_bottle_drag", &Nail_Polish_Script::steel_bottle_drag);
    t.handler("bowl_drag_work", &Nail_Polish_Script::bowl_drag_work);
    t.needs({"Red_Bottle", "Purple_Bottle", "Blue_Bottle", "Green_Bottle", "Pink_Bottle",
             "Red_Bottle_Ind", "Purple_Bottle_Ind", "Blue_Bottle_Ind", "Green_Bottle_Ind", "Pink_Bottle_Ind",
             "Water_Bottle", "Base", "Cucumber_Bottle", "Glitter_Bottle", "Steel_Bottle", "Steel_Bottle_Cap",
             "Water_Bottle_Ind", "Base_Ind", "Cucumber_Bottle_Ind", "Glitter_Bottle_Ind", "Steel_Bottle_Ind",
             "Bowl", "Bowl_Ind", "Color_in_Bowl", "Water_in_Bowl", "Base_in_Bowl", "Glitter_in_Bowl",
             "Steel_in_Bowl", "Mixture", "Mixture2", "Spoon", "Spoon_Ind", "Bar", "Jar", "Jar_Cap",
             "Jar_Mixture", "Next_Button", "Home_Button", "Water_Particle", "Base_Particle",
             "Cucumber_Particle", "Glitter_Particle", "Steel_Particle", "Bowl_Particle",
             "Complete_Particle", "pp1", "pp2", "pp3", "Bg_Sound", "Bottle_Sound", "Water_Sound",
             "Base_Sound", "CB_Sound", "GB_Sound", "St_Sound", "Bowl_Sound", "Spoon_Sound", "Entry",
             "Win_Sound1", "Win_Sound2", "Win_Sound3", "Win_Sound4", "Win_Sound5", "Down_Sound", "Up_Sound"});
}

// ---- small steps ---------------------------------------------------------------------------

void Nail_Polish_Script::slide(SceneObject& o, Vec2 to, Ease ease) {
    tweens().move_local(o, {to.x, to.y, o.local_position().z}, 0.3).ease(ease);
}

void Nail_Polish_Script::slide(SceneObject& o, Vec2 to) { slide(o, to, tinsel::default_ease); }

void Nail_Polish_Script::pour_pose(SceneObject& o, Vec2 to, double angle) {
    slide(o, to);
    tweens().rotate(o, {0, 0, angle}, 0.3);
}

void Nail_Polish_Script::bounce(SceneObject& indicator, Vec2 to, const std::string& id) {
    show_sprite(indicator, true);
    tweens().move_local(indicator, {to.x, to.y, indicator.local_position().z}, 0.3).loops(-1, Loop::Yoyo).id(id);
}

void Nail_Polish_Script::attach(SceneObject& o) { IngredientDrag::attach(o, nail_polish_drag_table()); }

void Nail_Polish_Script::play_entry() { start_script(entry()); }

SceneObject& Nail_Polish_Script::spoon() {
    if (SceneObject* s = obj.get()) return *s;
    log().error_once("Nail_Polish_Script|obj", "Nail_Polish_Script: \"obj\" (the spoon) is not set");
    return find("Spoon");
}

void Nail_Polish_Script::win_sound_play() {
    play_sound_variant(*this, "Win_Sound");
}

StepScript Nail_Polish_Script::entry() {
    co_await wait(0.15);
    play_sound(find("Entry"));
}

// ---- intro ---------------------------------------------------------------------------------

void Nail_Polish_Script::start() { start_script(intro()); }

StepScript Nail_Polish_Script::intro() {
    SceneObject& music = find("Bg_Sound");
    if (!sound_playing(music)) play_sound(music);
    co_await wait(0.5);
    slide(find("Bowl"), {0, -1.09}, Ease::OutBack);
    play_entry();
    co_await wait(0.3);
    tweens().scale(find("Bowl"), 1.2, 0.1);
    co_await wait(0.2);
    tweens().scale(find("Bowl"), 1, 0.2);
    co_await wait(0.3);
    slide(find("Bar"), {4.24, -0.61}, Ease::OutBack);
    play_entry();
}

// ---- colour choice -------------------------------------------------------------------------

void Nail_Polish_Script::red_btn() { choose_colour(0); }
void Nail_Polish_Script::purple_btn() { choose_colour(1); }
void Nail_Polish_Script::blue_btn() { choose_colour(2); }
void Nail_Polish_Script::green_btn() { choose_colour(3); }
void Nail_Polish_Script::pink_btn() { choose_colour(4); }

void Nail_Polish_Script::choose_colour(int colour) {
    if (colour_poured_) return;
    start_script(color_wait(colour, ++colour_choice_));
}

StepScript Nail_Polish_Script::color_wait(int chosen, int choice) {
    for (int c = 0; c < static_cast<int>(colours.size()); ++c) {
        if (c == chosen) continue;
        slide(find(bottle_of(c)), {-6.16, -1.23}, Ease::Linear);
        SceneObject& ind = find(indicator_of(c));
        show_with_children(ind, sparkles_of(c), false);
        if (tweens().is_tweening(colours[c].tween_id)) tweens().kill(colours[c].tween_id);
        ind.set_local_position({0, 0, 0});
    }
    co_await wait(0.3);
    // A bottle dropped meanwhile ends the choice, and a quicker second tap replaces it: only
    // the last tapped bottle comes in.
    if (colour_poured_ || choice != colour_choice_) co_return;
    slide(find(bottle_of(chosen)), {-3.31, -1.23}, Ease::Linear);
    play_entry();
    co_await wait(0.3);
    if (colour_poured_ || choice != colour_choice_) co_return;
    SceneObject& ind = find(indicator_of(chosen));
    show_with_children(ind, sparkles_of(chosen), true);
    // Tapped again: restart the bounce rather than stack a second one on it.
    tweens().kill(colours[chosen].tween_id);
    ind.set_local_position({0, 0, 0});
    show_sprite(ind, true);
    tweens().move_local_y(ind, 0.47, 0.3).loops(-1, Loop::Yoyo).id(colours[chosen].tween_id);
    SceneObject& bottle = find(bottle_of(chosen));
    if (!IngredientDrag::on(bottle)) attach(bottle);
    color_name = colours[chosen].name;
}

// ---- colour pour ---------------------------------------------------------------------------

void Nail_Polish_Script::red_bottle_drag(std::string bottle) {
    SceneObject& b = find(bottle);
    colour_poured_ = true;
    // The colour poured is the bottle's own, even if another tap was still on its way in.
    for (auto& c : colours)
        if (bottle == std::string(c.name) + "_Bottle") color_name = c.name;
    tinsel::set_sprite_asset(find("Color_in_Bowl"), "NailPolish/" + color_name);
    pour_pose(b, {-1.55, 0.81}, -110);
    start_script(color_pour(b.handle()));
}

StepScript Nail_Polish_Script::color_pour(tinsel::ObjectHandle handle) {
    co_await wait(0.1);
    SceneObject* bottle = handle.get();
    if (!bottle) co_return;
    tweens().scale(*bottle, 1.2, 0.2);
    co_await wait(0.2);
    if (!(bottle = handle.get())) co_return;
    tweens().scale(*bottle, 1, 0.1);
    play_particles(child_or_stand_in(*bottle, 3));
    play_sound(find("Bottle_Sound"));
    tweens().scale(find("Color_in_Bowl"), color_name == "Red" ? 1.0 : 1.5, 2.5);
    tweens().scale_y(child_or_stand_in(*bottle, 2), 0, 2.5);
    co_await wait(2.5);
    if (!(bottle = handle.get())) co_return;
    stop_particles(child_or_stand_in(*bottle, 3));
    stop_sound(find("Bottle_Sound"));
    win_sound_play();
    play_particles(find("Complete_Particle"));
    co_await wait(0.3);
    if (!(bottle = handle.get())) co_return;
    tweens().rotate(*bottle, {0, 0, 0}, 0.1);
    co_await wait(0.2);
    if (!(bottle = handle.get())) co_return;
    slide(*bottle, {-6.18, -1.23}, Ease::Linear);
    co_await wait(0.5);
    slide(find("Water_Bottle"), {3.5, -0.77}, Ease::OutBack);
    play_entry();
    co_await wait(0.3);
    bounce(find("Water_Bottle_Ind"), {0, 0.59}, "wb_ind");
    attach(find("Water_Bottle"));
}

// ---- ingredient pours ----------------------------------------------------------------------

namespace {
const Pour water_pour{"Water_Bottle", {1.5, 1.45}, 120, "Water_Particle", "Water_Sound", "Water_in_Bowl",
                      "Base", {3.4, -0.87}, "Base_Ind", {0, 0.62}, "base_ind"};
const Pour base_pour{"Base", {1.6, 0.96}, 120, "Base_Particle", "Base_Sound", "Base_in_Bowl",
                     "Cucumber_Bottle", {3.5, -0.89}, "Cucumber_Bottle_Ind", {0, 0.36}, "cucumber_ind"};
const Pour cucumber_pour{"Cucumber_Bottle", {1.03, 0.29}, 120, "Cucumber_Particle", "CB_Sound", nullptr,
                         "Glitter_Bottle", {3.5, -0.89}, "Glitter_Bottle_Ind", {0, 0.47}, "gb_ind"};
const Pour glitter_pour{"Glitter_Bottle", {1.22, 0.81}, 120, "Glitter_Particle", "GB_Sound", "Glitter_in_Bowl",
                        "Steel_Bottle", {3.53, -0.66}, "Steel_Bottle_Ind", {0, 0.59}, "steel_ind"};
const Pour steel_pour{"Steel_Bottle", {1.41, 0.98}, 120, "Steel_Particle", "St_Sound", "Steel_in_Bowl",
                      "Spoon", {0.43, -0.74}, nullptr, {}, nullptr};
}  // namespace

void Nail_Polish_Script::water_bottle_drag() { pour(water_pour); }
void Nail_Polish_Script::base_drag() { pour(base_pour); }
void Nail_Polish_Script::cucumber_drag() { pour(cucumber_pour); }
void Nail_Polish_Script::glitter_bottle_drag() { pour(glitter_pour); }
void Nail_Polish_Script::steel_bottle_drag() { pour(steel_pour); }

void Nail_Polish_Script::pour(const Pour& p) {
    pour_pose(find(p.object), p.pose, p.angle);
    start_script(ingredient_pour(p));
}

StepScript Nail_Polish_Script::ingredient_pour(const Pour& p) {
    co_await wait(0.1);
    tweens().scale(find(p.object), 1.2, 0.2);
    co_await wait(0.2);
    tweens().scale(find(p.object), 1, 0.1);
    play_particles(find(p.particle));
    play_sound(find(p.sound));
    if (p.layer) tweens().scale(find(p.layer), 1, 2.5);
    co_await wait(2.5);
    stop_particles(find(p.particle));
    stop_sound(find(p.sound));
    win_sound_play();
    play_particles(find("Complete_Particle"));
    co_await wait(0.2);
    tweens().rotate(find(p.object), {0, 0, 0}, 0.1);
    co_await wait(0.1);
    slide(find(p.object), {7.13, -1}, Ease::Linear);
    co_await wait(0.3);
    slide(find(p.next), p.next_to, Ease::OutBack);
    play_entry();
    co_await wait(0.3);
    if (p.next_indicator) {
        bounce(find(p.next_indicator), p.indicator_to, p.indicator_id);
        attach(find(p.next));
        co_return;
    }
    tinsel::set_sprite_asset(find("Mixture"), "NailPolish/" + color_name + "_Color/Mixture1");
    tinsel::set_sprite_asset(find("Mixture2"), "NailPolish/" + color_name + "_Color/Mixture2");
    attach(find("Spoon"));
    spoon_helper = true;
}

// ---- stirring ------------------------------------------------------------------------------

void Nail_Polish_Script::update() {
    if (!spoon_helper) return;
    tinsel::Vec3 at = spoon().position();
    double d = at.x - lastPos.x;
    if (d > threshold || d < -threshold) {
        lastPos = at;
        ++a;
        count_stroke_milestone();
    }
}

void Nail_Polish_Script::count_stroke_milestone() {
    auto fade_layers = [this](double alpha) {
        for (const char* layer : bowl_layers) tweens().fade(find(layer), alpha, 0.3);
    };
    switch (a) {
        case 20:
            fade_layers(0.6);
            tweens().fade(find("Mixture"), 0.3, 0.3);
            if (!wobbling_) {
                wobbling_ = true;
                start_script(mixture_wobble());
            }
            break;
        case 40:
            fade_layers(0.3);
            tweens().fade(find("Mixture"), 0.6, 0.3);
            break;
        case 60:
            fade_layers(0);
            tweens().fade(find("Mixture"), 1, 0.3);
            break;
        case 110:
            tweens().fade(find("Mixture"), 0.5, 0.3);
            tweens().fade(find("Mixture2"), 0.5, 0.3);
            break;
        case 130:
            tweens().fade(find("Mixture"), 0, 0.3);
            tweens().fade(find("Mixture2"), 1, 0.3);
            break;
        case 150:
            spoon_helper = false;
            mix_helper = true;
            IngredientDrag::detach(spoon());
            win_sound_play();
            stop_sound(find("Spoon_Sound"));
            show_sprite(find("Spoon_Ind"), false);
            tweens().pause("spoon_id3");
            play_particles(find("Complete_Particle"));
            start_script(after_stirring());
            break;
        default:
            break;
    }
}

StepScript Nail_Polish_Script::mixture_wobble() {
    do {
        co_await wait(0.2);
        if (auto* s = find("Mixture").sprite()) s->mirror_x = true;
        co_await wait(0.2);
        if (auto* s = find("Mixture").sprite()) s->mirror_x = false;
    } while (!mix_helper);
}

StepScript Nail_Polish_Script::after_stirring() {
    co_await wait(0.3);
    slide(find("Spoon"), {0.33, 4.67}, Ease::Linear);
    co_await wait(0.3);
    slide(find("Bowl"), {-2.99, -1.23}, Ease::InOutBack);
    co_await wait(0.3);
    slide(find("Jar"), {3.023, -1.342});
    play_entry();
    co_await wait(0.3);
    if (auto* b = find("Jar_Cap").button()) b->enabled = true;
}

// ---- jar -----------------------------------------------------------------------------------

void Nail_Polish_Script::jar_cap_btn() {
    // The button is only disabled 0.2 s after the tap; a second quick tap must not re-run this.
    if (cap_opened_) return;
    cap_opened_ = true;
    start_script(jar_cap_wait());
}

StepScript Nail_Polish_Script::jar_cap_wait() {
    co_await wait(0.2);
    if (auto* b = find("Jar_Cap").button()) b->enabled = false;
    co_await wait(0.1);
    slide(find("Jar_Cap"), {1.19, -0.206});
    co_await wait(0.3);
    SceneObject& bowl = find("Bowl");
    if (!IngredientDrag::on(bowl)) attach(bowl);
    show_with_children(find("Bowl_Ind"), 1, true);
    bounce(find("Bowl_Ind"), {0, 0.618}, "b2_ind");
}

void Nail_Polish_Script::bowl_drag_work() {
    tinsel::set_sprite_asset(find("Jar_Mixture"), "NailPolish/" + color_name + "_Color/" + color_name + "_Polish");
    std::string material = color_name + "_Material";
    if (!game().content().has_material(material))
        log().error_once("material|" + material, "no material \"" + material + "\"");
    if (auto* p = find("Bowl_Particle").particles()) p->material = material;
    pour_pose(find("Bowl"), {1.93, 0.77}, -60);
    start_script(bowl_wait());
}

StepScript Nail_Polish_Script::bowl_wait() {
    tweens().scale(find("Bowl"), 1.1, 0.2);
    co_await wait(0.2);
    tweens().scale(find("Bowl"), 0.8, 0.2);
    co_await wait(0.2);
    play_particles(find("Bowl_Particle"));
    play_sound(find("Bowl_Sound"));
    tweens().scale(find("Mixture2"), 0, 2.5);
    tweens().scale(find("Jar_Mixture"), 1, 2.5);
    co_await wait(2.5);
    stop_particles(find("Bowl_Particle"));
    stop_sound(find("Bowl_Sound"));
    win_sound_play();
    play_particles(find("Complete_Particle"));
    co_await wait(0.2);
    tweens().rotate(find("Bowl"), {0, 0, 0}, 0.1);
    co_await wait(0.2);
    slide(find("Bowl"), {7.6, 0.55});
    co_await wait(0.3);
    slide(find("Jar_Cap"), {0, 0.91});
    co_await wait(0.3);
    slide(find("Jar"), {0, -1.293}, Ease::InOutBack);
    co_await wait(0.5);
    play_particles(find("pp2"));
    play_particles(find("pp1"));
    play_particles(find("pp3"));
    // They wait off stage disabled, so a tap there cannot spend them before they arrive.
    slide(find("Next_Button"), {4.16, 1.32});
    slide(find("Home_Button"), {4.16, 0.17});
    if (auto* b = find("Next_Button").button()) b->enabled = true;
    if (auto* b = find("Home_Button").button()) b->enabled = true;
}

// ---- leaving -------------------------------------------------------------------------------

void Nail_Polish_Script::next_btn() {
    if (leaving_) return;
    leaving_ = true;
    start_script(leave(true));
}

void Nail_Polish_Script::home_btn() {
    if (leaving_) return;
    leaving_ = true;
    start_script(leave(false));
}

StepScript Nail_Polish_Script::leave(bool next) {
    co_await wait(0.15);
    if (next) ads().show_interstitial();
    settings().set_int("blushon1", 1);
    if (next) {
        Christmas_GameManager::Instance().making_name = "blushon";
        scenes().load(11);
    } else {
        scenes().load(7);
    }
}
