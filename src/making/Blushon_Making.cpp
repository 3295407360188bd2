/*
 * Runs the blush-making game: melt wax in an oven, add two oils and a colour, stir, and fill a
 * jar. The tables at the top hold what differs from other making games, and MakingGame's shared
 * steps read them. The oven part is written out here as a chain of handlers and step scripts,
 * where each script ends by opening the next step to the player. One door button serves three
 * presses, so a phase number decides which press counts. The bowl's hit box is saved at the start
 * because the jar step needs it again.
 */
#include "making/Blushon_Making.h"

#include "making/making_ops.h"
#include "platform/game/game.h"
#include "platform/scene/playback.h"
#include "platform/scene/scene_object.h"
#include "shell/BlinkAnimation.h"

using tinsel::Ease;
using tinsel::Loop;
using tinsel::SceneObject;
using tinsel::StepScript;
using tinsel::wait;

namespace {

const MakingKit blushon_kit{
    .drag = blushon_drag_table(),
    .intro = {.bowl_to = {0, -1.23},
              .first = {"Wax", {3.7, -0.84}, Ease::OutBack, "Wax_Ind", {0, 0.8}, false, "wax_ind"}},
    .colour_pour = {"Color_in_Bowl", [](const std::string& c) { return "Blushon/" + c; }},
    .cap = MakingCap{.indicator_y = 1.51, .resets_bowl_ind = true, .angle = {200, 0, 0}},
    .bowl = {{0, 0.69}, "bowl_ind"},
    .next = {true, true, "eyelash1", "eyeshade", nullptr, 11},
    .home = {false, false, "eyelash1", nullptr, nullptr, 7},
    .buttons = {{"red_btn", "purple_btn", "blue_btn", "green_btn", "pink_btn"}, "jar_cap_btn"},
};

// The melted wax blends into the second mixture with the first.
const MakingStir blushon_stir{
    .first_frame = [](const std::string& c) { return "Blushon/" + c + "/" + c + "1"; },
    .second_frame = [](const std::string& c) { return "Blushon/" + c + "_Mixture"; },
    .arrival_hint = "spoon_id",
    .layers = {"C_Oil_Bowl", "Oil_in_Bowl", "Color_in_Bowl"},
    .mirrored = {"Mixture", "Mixture2"},
    .blended = {"Mixture", "Melt_Wax"},
    .done_at = 150,
    .end_hint = "spoon_id",
};

// Works on its own copy of the pour and changes only the way out, leaving the other fields as the
// table lists them.
MakingPour leaving_low(MakingPour p, tinsel::Vec2 out) {
    p.out = out;
    p.out_ease = Ease::InBack;
    return p;
}

// The last group names what slides in after the pour, so the tables form a chain: coconut oil
// brings the oil bottle, and the oil bottle brings the colour bar.
const MakingPour coconut_pour = leaving_low(
    {"Coconut_Oil", {1.68, 0.85}, 110, "Coconut_Particle", "Coconut_Oil_Sound", {"C_Oil_Bowl"},
     {"Oil_Bottle", {3.69, -0.83}, tinsel::default_ease, "Oil_Bottle_Ind", {0, 0.54}, false, "oil_id"}},
    {6.95, -1.07});
const MakingPour oil_pour = leaving_low(
    {"Oil_Bottle", {2.31, 1.15}, 100, "Oil_Particle", "Oil_Sound", {"Oil_in_Bowl"},
     {"Bar", {4.24, -0.61}, Ease::OutBack}},
    {6.91, -0.94});

// The blush fills the jar to half its size.
const MakingJarFill jar_fill_table{{1, 0.27}, -50, true, "Mixture2", "Jar_Mixture", 0.5, 0.5,
                                   nullptr, {}, "Blushon_Jar", {0, -1.61},
                                   [](const std::string& c) { return "Blushon/" + c + "_Mixture"; }};

// The two poses differ only in x, so the hand tips back and forth by 40 degrees while its z turn
// stays fixed.
const tinsel::Vec3 hand_pointing{-40, 0, 78.233};
const tinsel::Vec3 hand_resting{0, 0, 78.233};

}  // namespace

Blushon_Making::Blushon_Making()
    : MakingGame(blushon_kit),
      stirring_{blushon_stir, obj, lastPos, threshold, a, spoon_helper, mix_helper} {}

TINSEL_BEHAVIOUR(Blushon_Making, t) {
    using S = Blushon_Making;
    t.field("obj", &S::obj);
    t.field("threshold", &S::threshold);
    // If the member is inherited, `&S::color_name` has the base class's pointer type; the cast
    // turns it into a pointer to a member of this class.
    t.field("color_name", static_cast<std::string S::*>(&S::color_name));
    // These three names must match the strings in door_calls(), which binds the door button to
    // them by name.
    t.handler("oven_door_btn1", &S::oven_door_btn1);
    t.handler("oven_door_btn2", &S::oven_door_btn2);
    t.handler("oven_door_btn3", &S::oven_door_btn3);
    describe_making_buttons(t, blushon_kit);
    t.handler("wax_drag", &S::wax_drag);
    t.handler("bowl_drag", &S::bowl_drag);
    t.handler("coconut_oil_drag", &S::coconut_oil_drag);
    t.handler("oil_bottle_drag", &S::oil_bottle_drag);
    t.handler("bowl_drag2", &S::bowl_drag2);
    t.needs({"Wax", "Wax_Ind", "Coconut_Oil", "Coconut_Oil_Ind", "Oil_Bottle", "Oil_Bottle_Ind",
             "Red_Bottle", "Purple_Bottle", "Blue_Bottle", "Green_Bottle", "Pink_Bottle",
             "Red_Bottle_Ind", "Purple_Bottle_Ind", "Blue_Bottle_Ind", "Green_Bottle_Ind", "Pink_Bottle_Ind",
             "Bar", "Bowl", "Bowl_Ind", "Wax_in_Bowl", "C_Oil_Bowl", "Oil_in_Bowl", "Color_in_Bowl", "Melt_Wax",
             "Mixture", "Mixture2", "Oven", "Oven_Door", "Oven_Light", "Hand1", "Hand2", "Spoon", "Spoon_Ind",
             "Blushon_Jar", "Jar_Cap", "Cap_Ind", "Jar_Mixture", "Next_Button", "Home_Button", "Wax_Particle",
             "Coconut_Particle", "Oil_Particle", "Bowl_Particle", "Complete_Particle", "pp1", "pp2", "pp3",
             "Bg_Sound", "Wax_Sound", "Oven_Sound", "Coconut_Oil_Sound", "Oil_Sound", "Bottle_Sound",
             "Bowl_Sound", "Spoon_Sound", "Entry", "Win_Sound1", "Win_Sound2", "Win_Sound3", "Win_Sound4",
             "Win_Sound5", "Down_Sound", "Up_Sound"});
}

void Blushon_Making::start() {
    if (const tinsel::HitBox* box = find("Bowl").hitbox()) {
        // Copied by value, so the numbers outlive the box itself. It is taken before
        // MakingGame::start() runs, while the bowl is still as the scene made it.
        bowl_box_ = *box;
        has_bowl_box_ = true;
    }
    MakingGame::start();
}

// ---- wax and oven --------------------------------------------------------------------------

void Blushon_Making::wax_drag() {
    pour_pose(find("Wax"), {1.57, 1.06}, 110);
    start_script(wax_pour());
}

// The waits add up to 4 seconds from the drop until the door answers: 0.3 for the bounce, 2.5 for
// the pour, 0.3 to tilt back, and three pauses of 0.3 while wax, bowl and oven move.
StepScript Blushon_Making::wax_pour() {
    tweens().scale(find("Wax"), 1.2, 0.2);
    co_await wait(0.2);
    tweens().scale(find("Wax"), 1, 0.1);
    co_await wait(0.1);
    if (auto* s = find("Wax").sprite()) s->order = 6;
    tinsel::play_particles(find("Wax_Particle"));
    tinsel::play_sound(find("Wax_Sound"));
    // Grows for the same 2.5 s as the wait below, so sound and particles stop when the wax has
    // reached full size. Change both together.
    tweens().scale(find("Wax_in_Bowl"), 1, 2.5);
    co_await wait(2.5);
    tinsel::stop_particles(find("Wax_Particle"));
    tinsel::stop_sound(find("Wax_Sound"));
    win_sound_play();
    tinsel::play_particles(find("Complete_Particle"));
    co_await wait(0.2);
    if (auto* s = find("Wax").sprite()) s->order = 20;
    tweens().rotate(find("Wax"), {0, 0, 0}, 0.1);
    co_await wait(0.1);
    slide(find("Wax"), {6.99, -1.1}, Ease::InBack);
    co_await wait(0.3);
    slide(find("Bowl"), {-2.9, -1.23}, Ease::InOutBack);
    co_await wait(0.3);
    slide(find("Oven"), {2.51, -0.61}, Ease::OutBack);
    play_entry();
    co_await wait(0.3);
    door_calls(1);
    point("Hand1", "hand_ind1");
}

// Opens the door button for one phase. `step` must be 1, 2 or 3, since it indexes the table as
// step - 1: step 2 binds "oven_door_btn2". Each click binding on the button is renamed, so the
// earlier phase's handler is no longer called.
void Blushon_Making::door_calls(int step) {
    static const char* const handlers[] = {"oven_door_btn1", "oven_door_btn2", "oven_door_btn3"};
    door_step_ = step;
    if (auto* b = find("Oven_Door").button()) {
        for (auto& binding : b->on_click) binding.handler = handlers[step - 1];
        b->enabled = true;
    }
}

bool Blushon_Making::door_expects(int step) {
    // Each press is taken once, and only in its own phase.
    if (door_step_ != step) return false;
    // Zero matches no phase. A quick second press in phase 1 finds 0 instead of 1 and is ignored,
    // so the door's script is not started twice.
    door_step_ = 0;
    return true;
}

void Blushon_Making::point(const char* hand, const char* id) {
    SceneObject& h = find(hand);
    show_sprite(h, true);
    // An endless swing never finishes by itself; without the kill, a second call would leave two
    // tweens turning the same hand.
    tweens().kill(id);
    tweens().rotate(h, hand_pointing, 0.3).loops(-1, Loop::Yoyo).id(id);
}

void Blushon_Making::door_pressed(const char* hand, const char* id) {
    if (auto* b = find("Oven_Door").button()) b->enabled = false;
    // Paused rather than killed, because bake() resumes "hand_ind1" by its id for the third press.
    tweens().pause(id);
    show_sprite(find(hand), false);
}

void Blushon_Making::oven_door_btn1() {
    if (!door_expects(1)) return;
    tweens().rotate(find("Oven_Door"), {140, 0, 0}, 0.5).ease(Ease::Linear);
    door_pressed("Hand1", "hand_ind1");
    tweens().rotate(find("Hand1"), hand_resting, 0.1);
    start_script(door_opened());
}

StepScript Blushon_Making::door_opened() {
    if (auto* s = find("Oven_Door").sprite()) s->order = 20;
    // As long as the door's swing, so the bowl is offered only when the door stands open.
    co_await wait(0.5);
    offer_bowl();
}

void Blushon_Making::bowl_drag() {
    SceneObject& bowl = find("Bowl");
    slide(bowl, {2.57, -0.52});
    // Half size to fit the oven; take_out() brings it back to 1.
    tweens().scale(bowl, 0.5, 0.2);
    start_script(bowl_in_oven());
}

StepScript Blushon_Making::bowl_in_oven() {
    // The door stays disabled during this wait, which outlasts the bowl's 0.2 s shrink.
    co_await wait(0.4);
    door_calls(2);
    point("Hand2", "hand_ind2");
}

void Blushon_Making::oven_door_btn2() {
    if (!door_expects(2)) return;
    tweens().rotate(find("Oven_Door"), {0, 0, 0}, 0.5).ease(Ease::Linear);
    door_pressed("Hand2", "hand_ind2");
    tweens().rotate(find("Hand2"), hand_resting, 0.1);
    start_script(bake());
}

StepScript Blushon_Making::bake() {
    // Waits for the door to finish closing before the light and sound begin.
    co_await wait(0.5);
    SceneObject& light = find("Oven_Light");
    if (auto* blink = light.get<BlinkAnimation>()) blink->set_enabled(true);
    else log().error_once("Blushon_Making|Oven_Light", "\"Oven_Light\" has no BlinkAnimation");
    // The solid wax fades out while the melted wax fades in, both over the 2.5 s that the oven
    // sound plays.
    tweens().fade(find("Wax_in_Bowl"), 0, 2.5);
    tweens().fade(find("Melt_Wax"), 1, 2.5);
    tinsel::play_sound(find("Oven_Sound"));
    co_await wait(2.5);
    tinsel::stop_sound(find("Oven_Sound"));
    // The light keeps the frame it shows.
    find("Oven_Light").remove<BlinkAnimation>();
    door_calls(3);
    // Resumes the swing that the first press paused. The hand was hidden then, so it has to be
    // shown again as well.
    tweens().play("hand_ind1");
    show_sprite(find("Hand1"), true);
}

void Blushon_Making::oven_door_btn3() {
    if (!door_expects(3)) return;
    tweens().rotate(find("Oven_Door"), {140, 0, 0}, 0.5).ease(Ease::Linear);
    door_pressed("Hand1", "hand_ind1");
    start_script(take_out());
}

// Takes 2.4 seconds in all. The bowl comes out only after the door's 0.5 s swing, and the door
// closes only after the bowl has grown back. The 0.8 s wait covers the closing, so the oven slides
// away shut.
StepScript Blushon_Making::take_out() {
    co_await wait(0.5);
    slide(find("Bowl"), {-1.62, -1.29});
    tweens().scale(find("Bowl"), 1, 0.5);
    co_await wait(0.5);
    tweens().rotate(find("Oven_Door"), {0, 0, 0}, 0.5).ease(Ease::Linear);
    win_sound_play();
    tinsel::play_particles(find("Complete_Particle"));
    co_await wait(0.8);
    slide(find("Oven"), {7.57, -0.61});
    co_await wait(0.3);
    slide(find("Bowl"), {0, -1.23}, Ease::InOutBack);
    co_await wait(0.3);
    // The coconut oil starts the chain of pours described by the tables above.
    start_script(bring_in({"Coconut_Oil", {3.55, -0.77}, tinsel::default_ease, "Coconut_Oil_Ind", {0, 0.69}, false, "coco_ind"}));
}

// ---- oils, colour, spoon -------------------------------------------------------------------

void Blushon_Making::coconut_oil_drag() { pour(coconut_pour); }
void Blushon_Making::oil_bottle_drag() { pour(oil_pour); }

void Blushon_Making::colour_poured() { start_script(bring_in({"Spoon", {0.35, -0.71}, Ease::OutBounce})); }

void Blushon_Making::arrived(const std::string& object) {
    if (object == "Spoon") spoon_arrived(stirring_);  // else the colour bar: its buttons take over
}

void Blushon_Making::update() {
    // Runs on every frame in which stir() returns true, so this relies on stir() reporting the end
    // of stirring just once; a repeated true would start the clearing again.
    if (stir(stirring_)) start_script(clear_for_jar({"Blushon_Jar", {3.06, -1.44}}));
}

// ---- jar -----------------------------------------------------------------------------------

void Blushon_Making::cap_opened() {
    // The oven drop took the bowl's hit box; it needs one again to be picked up.
    SceneObject& bowl = find("Bowl");
    // Adds a box only when the bowl has none and one was saved in start(). A bowl that began
    // without a box gets none here.
    if (has_bowl_box_ && !bowl.hitbox()) bowl.add_hitbox() = bowl_box_;
    attach(bowl);
    show_with_children(find("Bowl_Ind"), 1, true);
    tweens().play("bowl_ind");
    bowl_helper = true;
}

// The jar's picture is built from the colour in the same way as the second stirring frame,
// "Blushon/" + colour + "_Mixture", so the jar shows the mixture that was in the bowl.
void Blushon_Making::bowl_drag2() { fill_jar(jar_fill_table); }
