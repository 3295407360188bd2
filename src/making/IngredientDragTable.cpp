/*
 * Builds the five drag tables, one per making game, from small row builders, and hands each out as
 * a shared constant. The controller looks its object up by scene name through row, then takes
 * indicator, tween, handler and box choice from what it finds. The strings tie several places
 * together: scene objects, the tween ids that indicators bounce under, and the handlers that game
 * scripts register. Row order matters for colour bottles, since MakingGame numbers them by
 * position.
 */
#include "making/IngredientDragTable.h"

namespace {

using Shape = IndicatorShape;

// Fields not set here keep their defaults: no child sprites, the ingredient box, no argument for
// the handler and no bar to slide.
DraggableRow simple(std::string object, std::string indicator, std::string tween, std::string handler) {
    DraggableRow r;
    r.object = std::move(object);
    r.indicator = std::move(indicator);
    r.shape = Shape::Simple;
    r.tween_id = std::move(tween);
    r.handler = std::move(handler);
    return r;
}

// A colour bottle's indicator has three sparkles, the red one two; all call red_bottle_drag.
DraggableRow colour_bottle(const std::string& colour, std::string tween) {
    DraggableRow r;
    r.object = colour + "_Bottle";
    r.indicator = colour + "_Bottle_Ind";
    r.shape = Shape::ColourBottle;
    r.indicator_children = colour == "Red" ? 2 : 3;
    r.tween_id = std::move(tween);
    r.handler = "red_bottle_drag";
    // The handler is shared by the colours and learns which bottle was dropped from this argument.
    r.passes_object = true;
    // Also marks the row as a selectable colour: MakingGame collects its colours by shape and this
    // flag.
    r.slides_bar = true;
    return r;
}

std::vector<DraggableRow> colour_bottles(const std::vector<std::pair<std::string, std::string>>& colours) {
    std::vector<DraggableRow> rows;
    for (auto& [colour, tween] : colours) rows.push_back(colour_bottle(colour, tween));
    return rows;
}

DraggableRow bowl(std::string tween, std::string handler) {
    DraggableRow r;
    r.object = "Bowl";
    r.indicator = "Bowl_Ind";
    r.shape = Shape::Bowl;
    r.indicator_children = 1;
    r.tween_id = std::move(tween);
    r.handler = std::move(handler);
    r.is_bowl = true;
    return r;
}

// Takes no handler, because a released spoon never reaches the drop test. The sound is a parameter
// so that a second spoon can have its own.
DraggableRow spoon(std::string object, std::string tween, std::string sound = "Spoon_Sound") {
    DraggableRow r;
    r.object = std::move(object);
    r.indicator = "Spoon_Ind";
    r.shape = Shape::Spoon;
    r.tween_id = std::move(tween);
    r.spoon_sound = std::move(sound);
    return r;
}

void append(std::vector<DraggableRow>& to, std::vector<DraggableRow> more) {
    to.insert(to.end(), more.begin(), more.end());
}

IngredientDragTable make_nail_polish() {
    IngredientDragTable t;
    t.drag_type = "Nail_Polish_Drag";
    t.script_type = "Nail_Polish_Script";
    // A box is an x span followed by a y span. Here a drop at (0, 0) counts, while one at (1.6, 0)
    // misses because x must stay below 1.48.
    t.ingredient_box = {{-1.8, 1.48}, {-2.26, 1.38}};
    t.bowl_box = {{1.71, 4.33}, {-2.41, 1.01}};
    t.spoon_limits = {{-0.2, 1.17}, {-0.87, -0.16}};
    t.spoon_ind_rest = {1.04, -0.82};
    t.spoon_tween = "spoon_id3";
    t.rows = colour_bottles({{"Red", "red_ind4"}, {"Purple", "purple_ind4"}, {"Blue", "blue_ind4"},
                             {"Green", "green_ind4"}, {"Pink", "pink_ind4"}});
    t.rows.push_back(simple("Water_Bottle", "Water_Bottle_Ind", "wb_ind", "water_bottle_drag"));
    t.rows.push_back(simple("Base", "Base_Ind", "base_ind", "base_drag"));
    t.rows.push_back(simple("Cucumber_Bottle", "Cucumber_Bottle_Ind", "cucumber_ind", "cucumber_drag"));
    t.rows.push_back(simple("Glitter_Bottle", "Glitter_Bottle_Ind", "gb_ind", "glitter_bottle_drag"));
    DraggableRow steel = simple("Steel_Bottle", "Steel_Bottle_Ind", "steel_ind", "steel_bottle_drag");
    // The cap is a separate object, so it is hidden and shown by name. A miss brings it back; a
    // counted drop leaves it hidden for the pour.
    steel.hidden_while_held = "Steel_Bottle_Cap";
    t.rows.push_back(steel);
    t.rows.push_back(spoon("Spoon", "spoon_id3"));
    t.rows.push_back(bowl("b2_ind", "bowl_drag_work"));
    return t;
}

IngredientDragTable make_lipstick() {
    IngredientDragTable t;
    t.drag_type = "Lipstick_Making_Drag";
    t.script_type = "Lipstick_Making_Script";
    t.ingredient_box = {{-1.39, 1.34}, {-1.67, 1.01}};
    t.bowl_box = {{1.09, 3.74}, {-2.25, 0.66}};
    t.spoon_limits = {{-0.46, 1.3}, {-1, -0.21}};
    t.spoon_ind_rest = {1.04, -0.82};
    t.spoon_tween = "spoon_id1";
    DraggableRow glycerine = simple("Glycerine", "Glycerine_Ind", "gl_ind", "glycerine_drag");
    // The bottle changes to the open sprite at press and back to the closed one after a miss; a
    // counted drop keeps it open.
    glycerine.held_sprite = "G_Open";
    glycerine.rest_sprite = "G_Close";
    t.rows.push_back(glycerine);
    t.rows.push_back(simple("Oil_Bottle", "Oil_Bottle_Ind", "ob_ind", "oil_bottle_drag"));
    // The order must stay Red, Purple, Blue, Green, Orange: the lipstick script's buttons ask for
    // colours 0 to 4 by position.
    append(t.rows, colour_bottles({{"Red", "red_ind"}, {"Purple", "purple_ind"}, {"Blue", "blue_ind"},
                                   {"Green", "green_ind"}, {"Orange", "orange_ind"}}));
    t.rows.push_back(spoon("Spoon", "spoon_id1"));
    t.rows.push_back(bowl("bw_ind", "bowl_drag"));
    return t;
}

IngredientDragTable make_mascara() {
    IngredientDragTable t;
    t.drag_type = "Mascara_Making_Drag";
    t.script_type = "Mascara_Making_Script";
    t.ingredient_box = {{-1.8, 1.48}, {-2.26, 1.38}};
    t.bowl_box = {{1.71, 4.33}, {-2.41, 1.01}};
    t.spoon_limits = {{-0.2, 1.17}, {-0.87, -0.16}};
    t.spoon_ind_rest = {1.04, -0.82};
    t.spoon_tween = "spoon_id2";
    t.rows.push_back(simple("Coconut_Oil", "Coconut_Oil_Ind", "co_ind", "coconut_oil_drag"));
    t.rows.push_back(simple("Butter", "Butter_Ind", "but_ind", "butter_drag"));
    t.rows.push_back(simple("Wax", "Wax_Ind", "wax_ind", "wax_drag"));
    t.rows.push_back(simple("Plate", "Plate_Ind", "plate_ind", "plate_drag"));
    t.rows.push_back(simple("Water_Jug", "Water_Jug_Ind", "wj_ind", "water_jug_drag"));
    t.rows.push_back(spoon("Spoon", "spoon_id2"));
    // Shaped like a colour bottle, but the mascara game has no colour bar to send away.
    DraggableRow charcoal = colour_bottle("Charcoal", "chl_ind");
    // Replaces the builder's shared colour handler. Clearing slides_bar below does more than keep
    // the bar still: it also leaves charcoal out of the colour list that MakingGame builds.
    charcoal.handler = "charcoal_drag";
    charcoal.passes_object = false;
    charcoal.slides_bar = false;
    t.rows.push_back(charcoal);
    t.rows.push_back(simple("Water_Jug2", "Water_Jug_Ind2", "wj_ind2", "water_jug_drag2"));
    // Shares the indicator and the tween with the first spoon; the object and its sound differ.
    t.rows.push_back(spoon("Spoon2", "spoon_id2", "Spoon_Sound2"));
    t.rows.push_back(bowl("b3_ind", "bowl_drag_work"));
    return t;
}

IngredientDragTable make_blushon() {
    IngredientDragTable t;
    t.drag_type = "Blushon_Making_Drag";
    t.script_type = "Blushon_Making";
    t.ingredient_box = {{-1.57, 1.21}, {-1.98, 1.01}};
    t.bowl_box = {{1.11, 4.27}, {-1.95, 0.46}};
    // Narrower on the left than the first box: a bowl let go at (1.5, 0) counts as a first drop
    // but misses as a second one.
    t.second_bowl_box = DropBox{{1.84, 4.32}, {-1.93, 0.49}};
    t.spoon_limits = {{-0.18, 1.19}, {-1, -0.21}};
    t.spoon_ind_rest = {1.13, -0.82};
    t.spoon_tween = "spoon_id";
    t.spoon_returns_on_release = true;
    t.rows.push_back(simple("Wax", "Wax_Ind", "wax_ind", "wax_drag"));
    DraggableRow b = bowl("bowl_ind", "bowl_drag");
    // Called in place of bowl_drag once the script's flag is set; with an empty name the flag
    // would not be looked at.
    b.second_handler = "bowl_drag2";
    t.rows.push_back(b);
    t.rows.push_back(simple("Coconut_Oil", "Coconut_Oil_Ind", "coco_ind", "coconut_oil_drag"));
    t.rows.push_back(simple("Oil_Bottle", "Oil_Bottle_Ind", "oil_id", "oil_bottle_drag"));
    append(t.rows, colour_bottles({{"Red", "red_ind1"}, {"Purple", "purple_ind1"}, {"Blue", "blue_ind1"},
                                   {"Green", "green_ind1"}, {"Pink", "pink_ind"}}));
    t.rows.push_back(spoon("Spoon", "spoon_id"));
    return t;
}

IngredientDragTable make_eyeshade() {
    IngredientDragTable t;
    t.drag_type = "EyeShade_Making_Drag";
    t.script_type = "EyeShade_Making";
    t.ingredient_box = {{-1.68, 1.21}, {-2.04, 1.29}};
    t.bowl_box = {{1.11, 4.27}, {-1.95, 0.46}};
    // Higher than the other games: this spoon may rise above the bowl rim.
    t.spoon_limits = {{-0.12, 1.19}, {-0.92, 0.21}};
    t.spoon_ind_rest = {1.04, -0.82};
    t.spoon_tween = "spoon_id1";
    t.spoon_tween_resumes = false;
    t.rows.push_back(simple("Powder", "Powder_Ind", "powder_ind", "powder_drag"));
    append(t.rows, colour_bottles({{"Red", "red_ind2"}, {"Pink", "pink_ind1"}, {"Blue", "blue_ind2"},
                                   {"Green", "green_ind2"}, {"Yellow", "yellow_ind"}}));
    t.rows.push_back(spoon("Spoon", "spoon_id1"));
    t.rows.push_back(bowl("bowl_ind1", "bowl_drag"));
    return t;
}

}  // namespace

// Exact match on the scene name. The first of two equal names wins, and null means that the object
// is not in this game's table. The returned pointer stays valid because the shared tables are
// constant once built.
const DraggableRow* IngredientDragTable::row(const std::string& object_name) const {
    for (const DraggableRow& r : rows)
        if (r.object == object_name) return &r;
    return nullptr;
}

// Built at the first call and then kept, as in the functions below. The lipstick kit, a file-scope
// constant, asks for its table during start-up; this works whichever file is initialised first.
// Controllers keep a pointer to the result.
const IngredientDragTable& nail_polish_drag_table() {
    static const IngredientDragTable t = make_nail_polish();
    return t;
}
const IngredientDragTable& lipstick_drag_table() {
    static const IngredientDragTable t = make_lipstick();
    return t;
}
const IngredientDragTable& mascara_drag_table() {
    static const IngredientDragTable t = make_mascara();
    return t;
}
const IngredientDragTable& blushon_drag_table() {
    static const IngredientDragTable t = make_blushon();
    return t;
}
const IngredientDragTable& eyeshade_drag_table() {
    static const IngredientDragTable t = make_eyeshade();
    return t;
}
