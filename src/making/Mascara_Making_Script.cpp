/*
 * Steps of the mascara game held as tables, with a little control to string them together. Each
 * pour table names the object that comes in next, so the drop handlers only hand a table to pour()
 * and the order of play lives in the data. The last pour before each stirring brings in a spoon;
 * arrived() picks the stirring that goes with it, and update() passes both to stir() until one
 * reports its end. The first end starts the script that brings in the charcoal, the second clears
 * the stage for the jar, which bowl_drag_work() fills.
 */
#include "making/Mascara_Making_Script.h"

#include "making/making_ops.h"
#include "platform/game/game.h"
#include "platform/scene/scene_object.h"

using tinsel::Ease;
using tinsel::SceneObject;
using tinsel::StepScript;
using tinsel::wait;

namespace {

// No colour choice, and a jar without a cap.
const MakingKit mascara_kit{
    .drag = mascara_drag_table(),
    .intro = {.bowl_to = {0, -1.46},
              .bowl_ease = Ease::OutBack,
              .first = {"Coconut_Oil", {3.41, -1.16}, tinsel::default_ease, "Coconut_Oil_Ind", {0, 0.48},
                        false, "co_ind"}},
    .colour_pour = {},
    .cap = std::nullopt,
    .bowl = {{0, 0.618}, "b3_ind"},
    .next = {true, false, "nailpaint1", "nails", nullptr, 11},
    .home = {false, false, "nailpaint1", nullptr, nullptr, 7},
    .buttons = {},
};

// A mixture frame that is the same whatever the colour.
MakingFrame frame(const char* sprite) {
    // The lambda keeps the pointer, not a copy of the text, so the argument must outlive the
    // table; the string literals used here do.
    return [sprite](const std::string&) { return std::string(sprite); };
}

// Both spoons share one stir hint, shown from each spoon's arrival.
const MakingStir first_stir{
    .arrival_hint = "spoon_id2",
    .layers = {"Water_in_Bowl", "C_Oil_Bowl", "Butter_in_Bowl", "Wax_in_Bowl1", "Wax_in_Bowl2",
               "Wax_in_Bowl3", "Vitamin_in_Bowl1", "Vitamin_in_Bowl2", "Vitamin_in_Bowl3"},
    .frames = {{80, frame("Mascara1")}, {100, frame("Mascara2")}, {110, frame("Mascara3")}},
    .done_at = 130,
    .end_hint = "spoon_id2",
};
// "obj2" is the name under which the second spoon's field is registered below. The layers take in
// "Mixture" as well as what the charcoal and the second water add.
const MakingStir second_stir{
    .spoon = "Spoon2",
    .field = "obj2",
    .sound = "Spoon_Sound2",
    .arrival_hint = "spoon_id2",
    .layers = {"W_in_Bowl", "Mixture", "Charcoal_in_Bowl"},
    .mixture = "Mixture2",
    .mirrored = {"Mixture2"},
    .unmirrored = {"Mixture2"},
    .done_at = 110,
    .end_hint = "spoon_id2",
};

// Takes the table by value, so the two settings change a copy and the rest stays as given. Butter
// and wax both pass 1 and 0.8.
MakingPour pulsed(MakingPour p, double pulse, double settle) {
    p.pulse = pulse;
    p.settle = settle;
    return p;
}

const MakingPour coconut_pour{"Coconut_Oil", {1.45, 0.68}, 120, "Coconut_Particle", "Coconut_Oil_Sound", {"C_Oil_Bowl"},
                              {"Butter", {3.4, -1.44}, Ease::OutBack, "Butter_Ind", {0, 0.68}, false, "but_ind"}};
// Butter and wax are squeezed softer and settle smaller.
const MakingPour butter_pour = pulsed(
    {"Butter", {1.43, 0.3}, 80, "Butter_Particle", "Butter_Sound", {"Butter_in_Bowl"},
     {"Wax", {3.33, -1.07}, Ease::OutBack, "Wax_Ind", {0, 0.63}, false, "wax_ind"}}, 1, 0.8);
// The three wax layers are also listed in first_stir.layers; a layer added or renamed here has to
// change there too.
const MakingPour wax_pour = pulsed(
    {"Wax", {1.64, 0.4}, 90, "Wax_Particle", "Wax_Sound", {"Wax_in_Bowl1", "Wax_in_Bowl2", "Wax_in_Bowl3"},
     {"Plate", {3.16, -1.58}, Ease::OutBack, "Plate_Ind", {0, 0.4}, false, "plate_ind"}}, 1, 0.8);
// The nullptr stands where the other pours name their sound. The closing list, C1 to C3, is filled
// in no other pour of this game.
const MakingPour plate_pour{"Plate", {1.27, 0.14}, 50, "Vitamin_Particle", nullptr,
                            {"Vitamin_in_Bowl1", "Vitamin_in_Bowl2", "Vitamin_in_Bowl3"},
                            {"Water_Jug", {3.55, -1.27}, Ease::OutBack, "Water_Jug_Ind", {0, 0.69}, false, "wj_ind"},
                            {"C1", "C2", "C3"}};
// Each spoon comes to rest at the bottom of its stirring rectangle: any lower and its head shows
// under the bowl, and the first touch would jump it up into the rectangle.
const tinsel::Vec2 spoon_rest{0.33, -0.87};
// The spoon's entry names no indicator, unlike the ingredients before it: its hint comes from
// arrival_hint in the stirring table.
const MakingPour water_pour{"Water_Jug", {1.57, 0.63}, 80, "Water_Particle", "Jug1_Sound", {"Water_in_Bowl"},
                            {"Spoon", spoon_rest, Ease::OutBack}};
// This bottle works from the left: after_first_stirring() slides it to x -3.31, its x here is
// -1.76, and its third value is negative where the other pours have a positive one.
const MakingPour charcoal_pour{"Charcoal_Bottle", {-1.76, 0.66}, -110, "Charcoal_Particle", "Bottle_Sound",
                               {"Charcoal_in_Bowl", "Charcoal_Layer"},
                               {"Water_Jug2", {3.55, -1.27}, Ease::OutBack, "Water_Jug_Ind2", {0, 0.69}, false, "wj_ind2"}};
// Same numbers as the first jug, but separate objects throughout, since W_in_Bowl belongs to the
// second stirring and Water_in_Bowl to the first.
const MakingPour water2_pour{"Water_Jug2", {1.57, 0.63}, 80, "Water_Particle2", "Jug2_Sound", {"W_in_Bowl"},
                             {"Spoon2", spoon_rest, Ease::OutBack}};

// The jar shows its mascara growing as the bowl pours (the jar itself has no cap).
const MakingJarFill jar_fill_table{{1.93, 0.77}, -60, false, "Mixture2", "Jar_Mixture", 1, 0.3,
                                   nullptr, {}, "Jar", {0, -1.293}};

}  // namespace

// The two stirrings share `lastPos`.
Mascara_Making_Script::Mascara_Making_Script()
    : MakingGame(mascara_kit),
      first_{first_stir, obj, lastPos, threshold, a, spoon_helper, mix_helper},
      second_{second_stir, obj2, lastPos, threshold, b, spoon_helper2, mix_helper2} {}

TINSEL_BEHAVIOUR(Mascara_Making_Script, t) {
    using S = Mascara_Making_Script;
    t.field("obj", &S::obj);
    t.field("obj2", &S::obj2);
    t.field("threshold", &S::threshold);
    describe_making_buttons(t, mascara_kit);
    t.handler("coconut_oil_drag", &S::coconut_oil_drag);
    t.handler("butter_drag", &S::butter_drag);
    t.handler("wax_drag", &S::wax_drag);
    t.handler("plate_drag", &S::plate_drag);
    t.handler("water_jug_drag", &S::water_jug_drag);
    t.handler("charcoal_drag", &S::charcoal_drag);
    t.handler("water_jug_drag2", &S::water_jug_drag2);
    t.handler("bowl_drag_work", &S::bowl_drag_work);
    // Names the scene objects that the tables and the script look up, so a new name there belongs
    // here too. Ids such as "co_ind" are not objects and are left out.
    t.needs({"Coconut_Oil", "Butter", "Wax", "Plate", "Water_Jug", "Charcoal_Bottle", "Water_Jug2",
             "Coconut_Oil_Ind", "Butter_Ind", "Wax_Ind", "Plate_Ind", "Water_Jug_Ind", "Charcoal_Bottle_Ind",
             "Water_Jug_Ind2", "C1", "C2", "C3", "Bowl", "Bowl_Ind", "C_Oil_Bowl", "Butter_in_Bowl",
             "Wax_in_Bowl1", "Wax_in_Bowl2", "Wax_in_Bowl3", "Vitamin_in_Bowl1", "Vitamin_in_Bowl2",
             "Vitamin_in_Bowl3", "Water_in_Bowl", "Charcoal_in_Bowl", "Charcoal_Layer", "W_in_Bowl", "Mixture",
             "Mixture2", "Spoon", "Spoon2", "Spoon_Ind", "Jar", "Jar_Mixture", "Next_Button", "Home_Button",
             "Coconut_Particle", "Butter_Particle", "Wax_Particle", "Vitamin_Particle", "Water_Particle",
             "Charcoal_Particle", "Water_Particle2", "Bowl_Particle", "Complete_Particle", "pp1", "pp2", "pp3",
             "Bg_Sound", "Coconut_Oil_Sound", "Butter_Sound", "Wax_Sound", "Jug1_Sound", "Bottle_Sound",
             "Jug2_Sound", "Bowl_Sound", "Spoon_Sound", "Spoon_Sound2", "Entry", "Win_Sound1", "Win_Sound2",
             "Win_Sound3", "Win_Sound4", "Win_Sound5", "Down_Sound", "Up_Sound"});
}

void Mascara_Making_Script::coconut_oil_drag() { pour(coconut_pour); }
void Mascara_Making_Script::butter_drag() { pour(butter_pour); }
void Mascara_Making_Script::wax_drag() { pour(wax_pour); }
void Mascara_Making_Script::plate_drag() { pour(plate_pour); }
void Mascara_Making_Script::water_jug_drag() { pour(water_pour); }
void Mascara_Making_Script::charcoal_drag() { pour(charcoal_pour); }
void Mascara_Making_Script::water_jug_drag2() { pour(water2_pour); }

// Only "Spoon2", brought in by water2_pour, selects the second stirring; every other name falls to
// the first.
void Mascara_Making_Script::arrived(const std::string& spoon) {
    spoon_arrived(spoon == "Spoon2" ? second_ : first_);
}

void Mascara_Making_Script::update() {
    if (stir(first_)) {
        // The spoons share this hint, so it is moved for the second one before that arrives. Its
        // own z is read back and kept.
        SceneObject& ind = find("Spoon_Ind");
        ind.set_local_position({1.04, -0.82, ind.local_position().z});
        start_script(after_first_stirring());
    }
    // The second spoon is named because the first has already been slid away by
    // after_first_stirring().
    if (stir(second_)) start_script(clear_for_jar({"Jar", {2.97, -1.47}, "Spoon2"}));
}

// The slides are not awaited; the waits alone space the steps. The spoon leaves after 0.3, the
// bottle comes in at 0.6 and its hint shows at 0.9, with attach() last.
StepScript Mascara_Making_Script::after_first_stirring() {
    co_await wait(0.3);
    slide(find("Spoon"), {0.33, 4.67}, Ease::Linear);
    co_await wait(0.3);
    slide(find("Charcoal_Bottle"), {-3.31, -1.23}, Ease::Linear);
    play_entry();
    co_await wait(0.3);
    SceneObject& ind = find("Charcoal_Bottle_Ind");
    show_with_children(ind, 3, true);
    bounce_y(ind, 0.47, "chl_ind");
    attach(find("Charcoal_Bottle"));
}

void Mascara_Making_Script::bowl_drag_work() { fill_jar(jar_fill_table); }
