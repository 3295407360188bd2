/*
 * Tables and hooks for the nail-polish game, in which the chosen colour runs through the whole
 * course of play. The intro brings in the colour bar; once a colour is poured, colour_poured()
 * brings in the water bottle, and from there each pour table names the next ingredient until the
 * steel pour brings in the spoon. Then arrived() readies the single stirring, update() follows it
 * to its end and clears the stage for the jar, and bowl_drag_work() fills that jar. Sprite paths
 * are built from the colour's name, so names and image folders must agree.
 */
#include "making/Nail_Polish_Script.h"

using tinsel::Ease;

namespace {

// The colour functions take the name of the chosen colour: "Pink" gives the sprite
// "NailPolish/Pink" at scale 1.5, "Red" gives "NailPolish/Red" at 1. The comparison is exact, so
// "red" would count as one of the others.
const MakingKit nail_kit{
    .drag = nail_polish_drag_table(),
    // The colour comes first: the bar slides in after the bowl.
    .intro = {.bowl_to = {0, -1.09},
              .bowl_ease = Ease::OutBack,
              .first = {"Bar", {4.24, -0.61}, Ease::OutBack},
              .first_offered = false},
    .colour_pour = {"Color_in_Bowl", [](const std::string& c) { return "NailPolish/" + c; },
                    // The red puddle is drawn full size; the others grow half as much again.
                    [](const std::string& c) { return c == "Red" ? 1.0 : 1.5; }},
    // The cap slides off rather than flipping open.
    .cap = MakingCap{.indicator_y = 2.11,
                     .open_wait = 0.1,
                     .slides = true,
                     .slide_to = {1.19, -0.206}},
    .bowl = {{0, 0.618}, "b2_ind"},
    .next = {true, false, "blushon1", "blushon", nullptr, 11},
    .home = {false, false, "blushon1", nullptr, nullptr, 7},
    .buttons = {{"red_btn", "purple_btn", "blue_btn", "green_btn", "pink_btn"}, "jar_cap_btn"},
};

// The spoon's hint is not shown on its arrival.
const MakingStir nail_stir{
    .first_frame = [](const std::string& c) { return "NailPolish/" + c + "_Color/Mixture1"; },
    .second_frame = [](const std::string& c) { return "NailPolish/" + c + "_Color/Mixture2"; },
    .layers = {"Water_in_Bowl", "Base_in_Bowl", "Glitter_in_Bowl", "Steel_in_Bowl", "Color_in_Bowl"},
    .blended = {"Mixture"},
    .done_at = 150,
    .end_hint = "spoon_id3",
};

// First link of the chain that colour_poured() starts. To reorder the ingredients, change the
// arrival entry of the table before as well as the table itself.
const MakingPour water_pour{"Water_Bottle", {1.5, 1.45}, 120, "Water_Particle", "Water_Sound", {"Water_in_Bowl"},
                            {"Base", {3.4, -0.87}, Ease::OutBack, "Base_Ind", {0, 0.62}, false, "base_ind"}};
const MakingPour base_pour{"Base", {1.6, 0.96}, 120, "Base_Particle", "Base_Sound", {"Base_in_Bowl"},
                           {"Cucumber_Bottle", {3.5, -0.89}, Ease::OutBack, "Cucumber_Bottle_Ind", {0, 0.36}, false, "cucumber_ind"}};
// The layer list is empty: cucumber adds no layer of its own to the bowl, which is why
// nail_stir.layers has none for it either.
const MakingPour cucumber_pour{"Cucumber_Bottle", {1.03, 0.29}, 120, "Cucumber_Particle", "CB_Sound", {},
                               {"Glitter_Bottle", {3.5, -0.89}, Ease::OutBack, "Glitter_Bottle_Ind", {0, 0.47}, false, "gb_ind"}};
const MakingPour glitter_pour{"Glitter_Bottle", {1.22, 0.81}, 120, "Glitter_Particle", "GB_Sound", {"Glitter_in_Bowl"},
                              {"Steel_Bottle", {3.53, -0.66}, Ease::OutBack, "Steel_Bottle_Ind", {0, 0.59}, false, "steel_ind"}};
// Last pour: what comes in is the spoon, with no indicator in its entry, and its arrival leads to
// arrived() instead of another drop handler.
const MakingPour steel_pour{"Steel_Bottle", {1.41, 0.98}, 120, "Steel_Particle", "St_Sound", {"Steel_in_Bowl"},
                            {"Spoon", {0.43, -0.74}, Ease::OutBack}};

// The numbers match the mascara jar's; what differs is the cap with its position, and the function
// that picks the jar's sprite by colour.
const MakingJarFill nail_jar{{1.93, 0.77}, -60, false, "Mixture2", "Jar_Mixture", 1, 0.3,
                             "Jar_Cap", {0, 0.91}, "Jar", {0, -1.293},
                             [](const std::string& c) {
                                 // The colour goes in twice, as folder and as file name: "Red"
                                 // gives "NailPolish/Red_Color/Red_Polish".
                                 return "NailPolish/" + c + "_Color/" + c + "_Polish";
                             }};

}  // namespace

// Members are built in the order the class declares them, so stirring_ has to stay declared after
// the fields passed to it here; placed before them, it would receive them without their initial
// values.
Nail_Polish_Script::Nail_Polish_Script()
    : MakingGame(nail_kit), stirring_{nail_stir, obj, lastPos, threshold, a, spoon_helper, mix_helper} {}

TINSEL_BEHAVIOUR(Nail_Polish_Script, t) {
    // color_name is inherited, so a plain member pointer would have the base class's type. The
    // cast makes it a pointer to a member of this class, like those of the other fields.
    t.field("color_name", static_cast<std::string Nail_Polish_Script::*>(&Nail_Polish_Script::color_name));
    t.field("obj", &Nail_Polish_Script::obj);
    t.field("threshold", &Nail_Polish_Script::threshold);
    // The same kit goes to the constructor, which keeps the button names registered here in line
    // with those the game runs on.
    describe_making_buttons(t, nail_kit);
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
             "Steel_in_Bowl", "Mixture", "Mixture2", "Spoon", "Spoon_Ind", "Bar", "Jar", "Jar_Cap", "Cap_Ind",
             "Jar_Mixture", "Next_Button", "Home_Button", "Water_Particle", "Base_Particle",
             "Cucumber_Particle", "Glitter_Particle", "Steel_Particle", "Bowl_Particle",
             "Complete_Particle", "pp1", "pp2", "pp3", "Bg_Sound", "Bottle_Sound", "Water_Sound",
             "Base_Sound", "CB_Sound", "GB_Sound", "St_Sound", "Bowl_Sound", "Spoon_Sound", "Entry",
             "Win_Sound1", "Win_Sound2", "Win_Sound3", "Win_Sound4", "Win_Sound5", "Down_Sound", "Up_Sound"});
}

// ---- colour choice and pours ---------------------------------------------------------------

void Nail_Polish_Script::colour_poured() {
    // The bar took the first place in the intro, so the first ingredient has to be brought in
    // here; the later ones come from the pour tables.
    start_script(bring_in({"Water_Bottle", {3.5, -0.77}, Ease::OutBack, "Water_Bottle_Ind", {0, 0.59}, false, "wb_ind"}));
}

void Nail_Polish_Script::water_bottle_drag() { pour(water_pour); }
void Nail_Polish_Script::base_drag() { pour(base_pour); }
void Nail_Polish_Script::cucumber_drag() { pour(cucumber_pour); }
void Nail_Polish_Script::glitter_bottle_drag() { pour(glitter_pour); }
void Nail_Polish_Script::steel_bottle_drag() { pour(steel_pour); }

// The spoon, after the steel pour.
void Nail_Polish_Script::arrived(const std::string&) { spoon_arrived(stirring_); }

// ---- stirring ------------------------------------------------------------------------------

void Nail_Polish_Script::update() {
    // With one stirring only, its end leads straight to the jar. The spoon is not named here,
    // unlike in the mascara game, where a second one is in use.
    if (stir(stirring_)) start_script(clear_for_jar({"Jar", {3.023, -1.342}}));
}

// ---- jar -----------------------------------------------------------------------------------

void Nail_Polish_Script::bowl_drag_work() { fill_jar(nail_jar); }
