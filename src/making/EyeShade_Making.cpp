/*
 * Supplies the data of the eyeshadow game and the few steps that are its own, leaving the
 * mechanics to MakingGame. The constants describe the kit, the stirring, the powder pour and the
 * jar fill, and the methods hand them to pour(), stir(), spoon_arrived() and fill_jar(). Play goes
 * from powder_drag() through colour_poured(), which brings the spoon in, to update(), which clears
 * the stage for the jar when stir() returns true, and then to bowl_drag().
 */
#include "making/EyeShade_Making.h"

using tinsel::Ease;

namespace {

const MakingKit eyeshade_kit{
    .drag = eyeshade_drag_table(),
    .intro = {.bowl_to = {0, -1.09},
              .bowl_ease = Ease::OutBack,
              .bowl_squeezes = false,
              .first = {"Powder", {3.63, -0.91}, tinsel::default_ease, "Powder_Ind", {0, 0.72}, false,
                        "powder_ind"}},
    .colour_pour = {"Glitter_in_Bowl", [](const std::string& c) { return "EyeShade/" + c; }},
    .cap = MakingCap{.indicator_y = 1.3, .resets_bowl_ind = true, .angle = {200, 0, 0}},
    .bowl = {{0, 0.6}, "bowl_ind1"},
    // Back through the makeover loading screen, which routes these keys.
    .next = {false, false, nullptr, nullptr, "selection", 2},
    .home = {false, false, nullptr, nullptr, "home", 2},
    .buttons = {{"red_btn", "pink_btn", "blue_btn", "green_btn", "yellow_btn"}, "jar_cap_btn"},
};

// Clear at 80, done at 100, no blend; the spoon's hint is left as it is at the end.
const MakingStir eyeshade_stir{
    .first_frame = [](const std::string& c) { return "EyeShade/" + c + "_Jar"; },
    .arrival_hint = "spoon_id1",
    .layers = {"Powder_in_Bowl", "Glitter_in_Bowl"},
    .clear_at = 80,
    .done_at = 100,
};

// Powder_in_Bowl here and the kit's Glitter_in_Bowl are the two layers eyeshade_stir lists, so a
// renamed layer has to change in each place and in needs().
MakingPour powder_pour() {
    MakingPour p{"Powder", {1.86, 1.39}, 120, "Powder_Particle", "Powder_Sound", {"Powder_in_Bowl"},
                 {"Bar", {4.24, -0.61}, Ease::OutBack}};
    p.out = {6.46, -0.84};
    p.out_ease = tinsel::default_ease;
    return p;
}
const MakingPour powder = powder_pour();

// The last function builds the same asset name as first_frame in eyeshade_stir: a colour string
// "Pink" gives "EyeShade/Pink_Jar" in both.
const MakingJarFill case_fill{{1, 0.27}, -50, true, "Mixture", "Jar_Mixture", 1, 0.5,
                              nullptr, {}, "EyeShade_Jar", {0, -1.61},
                              [](const std::string& c) { return "EyeShade/" + c + "_Jar"; }};

}  // namespace

// Members initialise in declaration order, so stirring_ must stay declared after the six fields
// passed to it here.
EyeShade_Making::EyeShade_Making()
    : MakingGame(eyeshade_kit),
      stirring_{eyeshade_stir, obj, lastPos, threshold, a, spoon_helper, mix_helper} {}

TINSEL_BEHAVIOUR(EyeShade_Making, t) {
    using S = EyeShade_Making;
    // color_name is inherited, so its member pointer has the base class's type; the cast turns it
    // into a pointer to a member of S.
    t.field("color_name", static_cast<std::string S::*>(&S::color_name));
    t.field("obj", &S::obj);
    t.field("threshold", &S::threshold);
    describe_making_buttons(t, eyeshade_kit);
    // IngredientDrag looks handlers up by these strings, so the drag table's handler names must
    // match them exactly.
    t.handler("powder_drag", &S::powder_drag);
    t.handler("bowl_drag", &S::bowl_drag);
    t.needs({"Powder", "Powder_Ind", "Red_Bottle", "Pink_Bottle", "Blue_Bottle", "Green_Bottle", "Yellow_Bottle",
             "Red_Bottle_Ind", "Pink_Bottle_Ind", "Blue_Bottle_Ind", "Green_Bottle_Ind", "Yellow_Bottle_Ind",
             "Bowl", "Bowl_Ind", "Powder_in_Bowl", "Glitter_in_Bowl", "Mixture", "Spoon", "Spoon_Ind", "Bar",
             "EyeShade_Jar", "Jar_Cap", "Cap_Ind", "Jar_Mixture", "Next_Button", "Home_Button", "Powder_Particle",
             "Bowl_Particle", "Complete_Particle", "pp1", "pp2", "pp3", "Bg_Sound", "Powder_Sound",
             "Bottle_Sound", "Bowl_Sound", "Spoon_Sound", "Entry", "Win_Sound1", "Win_Sound2", "Win_Sound3",
             "Win_Sound4", "Win_Sound5", "Down_Sound", "Up_Sound"});
}

void EyeShade_Making::powder_drag() { pour(powder); }

// Any lower and the spoon's head shows under the bowl.
void EyeShade_Making::colour_poured() { start_script(bring_in({"Spoon", {0.36, -0.68}, Ease::OutBounce})); }

// The name tested is the one colour_poured() gives to bring_in(), so the two must change together.
void EyeShade_Making::arrived(const std::string& object) {
    if (object == "Spoon") spoon_arrived(stirring_);  // else the colour bar: its buttons take over
}

void EyeShade_Making::update() {
    if (stir(stirring_)) start_script(clear_for_jar({"EyeShade_Jar", {3.06, -1.44}}));
}

void EyeShade_Making::bowl_drag() { fill_jar(case_fill); }
