/*
 * Runs the lipstick game as constant tables handed to MakingGame's shared steps, plus the few
 * hooks that join them. Each drop calls a handler that starts a pour, and the end of that pour
 * brings in what comes next: glycerine, oil, the colour bar, then the spoon. Once the spoon is in,
 * update() counts its strokes, and the last one clears the way for the case, whose cap leads to
 * the bowl's final pour. The tables live at namespace scope because the shared scripts keep
 * references to them across their waits.
 */
#include "making/Lipstick_Making_Script.h"

using tinsel::Ease;

namespace {

// MakingGame keeps a reference to this kit, so it must outlive every game built on it. The intro
// squeezes the bowl by default, so the glycerine starts sliding in after 0.5 + 0.3 + 0.2 + 0.2 =
// 1.2 s of waits.
const MakingKit lipstick_kit{
    .drag = lipstick_drag_table(),
    .intro = {.bowl_to = {0, -1.23},
              .bowl_ease = Ease::Linear,
              .settle = 0.2,
              .first = {"Glycerine", {3.59, -0.74}, Ease::OutBounce, "Glycerine_Ind", {0, 0.83}, true,
                        "gl_ind"}},
    .colour_pour = {"Color_in_Bowl", [](const std::string& c) { return c + "_Color"; },
                    [](const std::string&) { return 1.0; },
                    // The red bottle keeps its liquid.
                    [](const std::string& c) { return c != "Red"; }},
    // The lipstick cap flips open slower.
    .cap = MakingCap{.cap = "Cap",
                     .indicator_y = 2.4,
                     .angle = {186, 0, 0},
                     .open_time = 0.5,
                     .ease = Ease::Linear},
    .bowl = {{0, 0.5}, "bw_ind"},
    .next = {true, false, "mascara1", "mascara", nullptr, 11},
    .home = {true, false, "mascara1", nullptr, nullptr, 7},
    .buttons = {{"red_btn", "purple_btn", "blue_btn", "green_btn", "orange_btn"}, "cap_btn"},
};

// The suffix is captured as a bare pointer, so pass string literals. For "Red", frame("_Mix1")
// yields "Mixture_Red/Red_Mix1".
MakingFrame frame(const char* suffix) {
    return [suffix](const std::string& c) { return "Mixture_" + c + "/" + c + suffix; };
}

// The glycerine is not faded; the mixture changes frame at 80 and 100, then blends. The
// spoon's hint is left as it is at the end.
const MakingStir lipstick_stir{
    .first_frame = frame("_Mix1"),
    .second_frame = frame("_Bowl"),
    .arrival_hint = "spoon_id1",
    .layers = {"Oil_in_Bowl", "Color_in_Bowl"},
    .frames = {{80, frame("_Mix2")}, {100, frame("_Mix3")}},
    .blended = {"Mixture"},
    .done_at = 150,
};

// Both bottles leave up and to the right, bouncing upright first.
MakingPour lipstick_pour(const char* object, tinsel::Vec2 pose, const char* particle, const char* sound,
                         const char* layer, MakingNext next) {
    // The braces fill the leading members in declaration order; the assignments below then replace
    // defaults that sit after `next`.
    MakingPour p{object, pose, 110, particle, sound, {layer}, next};
    p.layer_ease = Ease::Linear;
    p.linger = 0.3;
    p.upright_ease = Ease::InBounce;
    p.upright_wait = 0.2;
    p.out = {9.02, 0.92};
    p.out_ease = Ease::InOutBack;
    return p;
}

// The oil bottle has an indicator, so offer() bounces it and makes the bottle draggable without a
// call to arrived().
const MakingPour glycerine_pour = lipstick_pour(
    "Glycerine", {1.72, 0.92}, "Glycerine_Particle", "Glycerine_Sound", "Glycerine_in_Bowl",
    {"Oil_Bottle", {3.9, -0.93}, Ease::OutBounce, "Oil_Bottle_Ind", {0, 0.77}, true, "ob_ind"});
// "Bar" has no indicator: offer() calls arrived(), which does nothing for it, and play continues
// when a colour button is tapped.
const MakingPour oil_pour = lipstick_pour("Oil_Bottle", {1.85, 1.31}, "Oil_Particle", "Oil_Sound", "Oil_in_Bowl",
                                          {"Bar", {4.24, -0.61}, Ease::OutBack});

// The spoon leaves slower, higher and bouncing.
const MakingClear lipstick_clear{.jar = "Lipstick_Jar",
                                 .jar_to = {2.94, -1.61},
                                 .wait = 0.5,
                                 .spoon_to = {0.33, 5.08},
                                 .spoon_time = 0.5,
                                 .spoon_ease = Ease::InOutBack,
                                 .bowl_to = {-3.07, -1.23}};

// It drains "Mixture2", not "Mixture", because the blend at stroke 130 leaves the first at full
// alpha and the second at 0. The null cap skips the step that puts a cap back on. For "Red" the
// filling's sprite is "Red_Jar".
const MakingJarFill case_fill{{1.11, 0.55}, -50, true, "Mixture2", "Lipstick_Mixture", 1, 0.5,
                              nullptr, {}, "Lipstick_Jar", {0, -1.61},
                              [](const std::string& c) { return c + "_Jar"; }};

}  // namespace

// The stirring holds references to this object's own fields, so the counts and flags that stir()
// changes are the very fields declared in the class.
Lipstick_Making_Script::Lipstick_Making_Script()
    : MakingGame(lipstick_kit), stirring_{lipstick_stir, obj, lastPos, threshold, a, helper, mix_helper} {}

TINSEL_BEHAVIOUR(Lipstick_Making_Script, t) {
    using S = Lipstick_Making_Script;
    t.field("obj", &S::obj);
    t.field("threshold", &S::threshold);
    // color_name belongs to MakingGame, so its member pointer has the base type and needs the cast
    // to match this class's table.
    t.field("color_name", static_cast<std::string S::*>(&S::color_name));
    describe_making_buttons(t, lipstick_kit);
    t.handler("glycerine_drag", &S::glycerine_drag);
    t.handler("oil_bottle_drag", &S::oil_bottle_drag);
    t.handler("bowl_drag", &S::bowl_drag);
    t.needs({"Glycerine", "Glycerine_Ind", "Oil_Bottle", "Oil_Bottle_Ind",
             "Red_Bottle", "Purple_Bottle", "Blue_Bottle", "Green_Bottle", "Orange_Bottle",
             "Red_Bottle_Ind", "Purple_Bottle_Ind", "Blue_Bottle_Ind", "Green_Bottle_Ind", "Orange_Bottle_Ind",
             "Bowl", "Bowl_Ind", "Glycerine_in_Bowl", "Oil_in_Bowl", "Color_in_Bowl", "Mixture", "Mixture2",
             "Spoon", "Spoon_Ind", "Bar", "Lipstick_Jar", "Cap", "Cap_Ind", "Lipstick_Mixture", "Next_Button", "Home_Button",
             "Glycerine_Particle", "Oil_Particle", "Bowl_Particle", "Complete_Particle", "pp1", "pp2", "pp3",
             "Bg_Sound", "Glycerine_Sound", "Oil_Sound", "Bottle_Sound", "Bowl_Sound", "Spoon_Sound", "Entry",
             "Win_Sound1", "Win_Sound2", "Win_Sound3", "Win_Sound4", "Win_Sound5", "Down_Sound", "Up_Sound"});
}

void Lipstick_Making_Script::glycerine_drag() { pour(glycerine_pour); }
void Lipstick_Making_Script::oil_bottle_drag() { pour(oil_pour); }

// The spoon is given no indicator, so bring_in() ends in arrived(), which starts the stirring.
void Lipstick_Making_Script::colour_poured() { start_script(bring_in({"Spoon", {0.09, -0.88}, Ease::OutBounce})); }

void Lipstick_Making_Script::arrived(const std::string& object) {
    if (object == "Spoon") spoon_arrived(stirring_);  // else the colour bar: its buttons take over
}

void Lipstick_Making_Script::update() {
    // stir() returns true only on the final stroke and clears its own flag there, so the clearing
    // script starts once although this runs repeatedly.
    if (stir(stirring_)) start_script(clear_for_jar(lipstick_clear));
}

void Lipstick_Making_Script::bowl_drag() { fill_jar(case_fill); }
