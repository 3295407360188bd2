#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "making/making_drags.h"
#include "making_fixture.h"
#include "pointer_rig.h"
#include "platform/content/registry.h"
#include "platform/game/game.h"

using namespace tinsel;

namespace {

// Drives the drag fixture scene with one game's table, through the normal pointer input.
class DragRig : public PointerRig {
public:
    // The table, the empty call list and the multi-touch flag must all be in place before the
    // scene loads, because the objects get their controllers from that table. The static pointer
    // refers to this rig's own member, so it is valid only while the rig lives.
    explicit DragRig(const IngredientDragTable& game_table)
        : PointerRig("tests/fixtures/making"), table_(game_table) {
        // Renaming happens in the copy and leaves the game's table untouched. The script name
        // decides which behaviour a counted drop is reported to.
        table_.drag_type = "Fixture_Ingredient_Drag";
        table_.script_type = "Making_Fixture_Script";
        Making_Fixture_Script::table() = &table_;
        Making_Fixture_Script::calls().clear();
        // Turned on so that a test can see the controllers turn it off.
        game_->input().multi_touch = true;
        load("Drag_Fixture", 2);
    }

    const std::vector<std::string>& calls() const { return Making_Fixture_Script::calls(); }

    using PointerRig::press;
    // Falls back to the position when the hit box is gone, as it is after a counted drop. The
    // using declaration above keeps the overload that takes a point visible beside this one.
    void press(const std::string& name) { press(o(name).hitbox() ? o(name).hitbox_rect().centre() : o(name).position().xy()); }
    // A tap that does not move the object: its resting position is what the drop tests.
    void tap_at(const std::string& name, Vec2 at) {
        // Placing the object before the press also makes this the spot a missed drop returns it
        // to.
        o(name).set_position(at);
        press(name);
        release();
    }
    bool playing(const std::string& sound) { return o(sound).sound()->is_playing(); }
    bool shown(const std::string& path) { return o(path).sprite()->enabled; }
    bool has_drag(const std::string& name) { return IngredientDrag::on(o(name)) != nullptr; }

private:
    IngredientDragTable table_;
};

// Bounds with x0 < x1 and y0 < y1. For drops the edges themselves lie outside; for the spoon they
// are the furthest positions it can reach.
struct Rect2 {
    double x0, x1, y0, y1;
};

// Per game, straight from the game design (not from the tables under test).
struct GameCase {
    // Expected behaviour of one game. The table is held as a function pointer, so it is fetched
    // when a test asks for it. The spoon's rest point is the local position its indicator takes
    // while the spoon is held, and the two flags say what happens on release: whether the
    // indicator moves again and whether the spoon goes back to where it was picked up.
    const char* name;
    const IngredientDragTable& (*table)();
    const char* ingredient;
    Rect2 ingredient_box;
    Rect2 bowl_box;  // blush-on: the first bowl drop
    Rect2 spoon;
    Vec2 spoon_rest;
    bool spoon_tween_resumes;
    bool spoon_returns;
};

// Blush-on is the one game whose spoon returns, and eyeshadow the one whose spoon indicator stays
// still after release.
const std::vector<GameCase>& games() {
    static const std::vector<GameCase> g{
        {"nail polish", nail_polish_drag_table, "Water_Bottle", {-1.8, 1.48, -2.26, 1.38}, {1.71, 4.33, -2.41, 1.01},
         {-0.2, 1.17, -0.87, -0.16}, {1.04, -0.82}, true, false},
        {"lipstick", lipstick_drag_table, "Oil_Bottle", {-1.39, 1.34, -1.67, 1.01}, {1.09, 3.74, -2.25, 0.66},
         {-0.46, 1.3, -1, -0.21}, {1.04, -0.82}, true, false},
        {"mascara", mascara_drag_table, "Butter", {-1.8, 1.48, -2.26, 1.38}, {1.71, 4.33, -2.41, 1.01},
         {-0.2, 1.17, -0.87, -0.16}, {1.04, -0.82}, true, false},
        {"blush-on", blushon_drag_table, "Wax", {-1.57, 1.21, -1.98, 1.01}, {1.11, 4.27, -1.95, 0.46},
         {-0.18, 1.19, -1, -0.21}, {1.13, -0.82}, true, true},
        {"eyeshadow", eyeshade_drag_table, "Powder", {-1.68, 1.21, -2.04, 1.29}, {1.11, 4.27, -1.95, 0.46},
         {-0.12, 1.19, -0.92, 0.21}, {1.04, -0.82}, false, false},
    };
    return g;
}

// Counted-drop handler of every draggable object, per game ("" = the spoons, never dropped).
const std::vector<std::pair<std::string, std::string>>& handlers_of(const std::string& game) {
    // Colour bottles that share a handler carry the object's name in brackets, so the recorded
    // call also proves which bottle was passed on.
    static const std::map<std::string, std::vector<std::pair<std::string, std::string>>> h{
        {"nail polish",
         {{"Red_Bottle", "red_bottle_drag(Red_Bottle)"}, {"Purple_Bottle", "red_bottle_drag(Purple_Bottle)"},
          {"Blue_Bottle", "red_bottle_drag(Blue_Bottle)"}, {"Green_Bottle", "red_bottle_drag(Green_Bottle)"},
          {"Pink_Bottle", "red_bottle_drag(Pink_Bottle)"}, {"Water_Bottle", "water_bottle_drag"},
          {"Base", "base_drag"}, {"Cucumber_Bottle", "cucumber_drag"}, {"Glitter_Bottle", "glitter_bottle_drag"},
          {"Steel_Bottle", "steel_bottle_drag"}, {"Bowl", "bowl_drag_work"}}},
        {"lipstick",
         {{"Glycerine", "glycerine_drag"}, {"Oil_Bottle", "oil_bottle_drag"}, {"Red_Bottle", "red_bottle_drag(Red_Bottle)"},
          {"Purple_Bottle", "red_bottle_drag(Purple_Bottle)"}, {"Blue_Bottle", "red_bottle_drag(Blue_Bottle)"},
          {"Green_Bottle", "red_bottle_drag(Green_Bottle)"}, {"Orange_Bottle", "red_bottle_drag(Orange_Bottle)"},
          {"Bowl", "bowl_drag"}}},
        {"mascara",
         {{"Coconut_Oil", "coconut_oil_drag"}, {"Butter", "butter_drag"}, {"Wax", "wax_drag"}, {"Plate", "plate_drag"},
          {"Water_Jug", "water_jug_drag"}, {"Charcoal_Bottle", "charcoal_drag"}, {"Water_Jug2", "water_jug_drag2"},
          {"Bowl", "bowl_drag_work"}}},
        {"blush-on",
         {{"Wax", "wax_drag"}, {"Bowl", "bowl_drag"}, {"Coconut_Oil", "coconut_oil_drag"}, {"Oil_Bottle", "oil_bottle_drag"},
          {"Red_Bottle", "red_bottle_drag(Red_Bottle)"}, {"Purple_Bottle", "red_bottle_drag(Purple_Bottle)"},
          {"Blue_Bottle", "red_bottle_drag(Blue_Bottle)"}, {"Green_Bottle", "red_bottle_drag(Green_Bottle)"},
          {"Pink_Bottle", "red_bottle_drag(Pink_Bottle)"}}},
        {"eyeshadow",
         {{"Powder", "powder_drag"}, {"Red_Bottle", "red_bottle_drag(Red_Bottle)"},
          {"Pink_Bottle", "red_bottle_drag(Pink_Bottle)"}, {"Blue_Bottle", "red_bottle_drag(Blue_Bottle)"},
          {"Green_Bottle", "red_bottle_drag(Green_Bottle)"}, {"Yellow_Bottle", "red_bottle_drag(Yellow_Bottle)"},
          {"Bowl", "bowl_drag"}}},
    };
    // Throws for an unknown name, so these keys must match the names in the list of games exactly.
    return h.at(game);
}

// How many of an indicator's child sprites a press hides.
int hidden_children(const std::string& indicator) {
    // The hidden children are the first ones: with 2, children #0 and #1 vanish and #2 stays
    // visible. Indicators not named here keep their children.
    if (indicator == "Red_Bottle_Ind") return 2;
    if (indicator == "Bowl_Ind") return 1;
    static const std::vector<std::string> bottles{"Purple", "Blue", "Green", "Pink", "Orange", "Yellow", "Charcoal"};
    for (auto& b : bottles)
        if (indicator == b + "_Bottle_Ind") return 3;
    return 0;
}

// True for names ending in "_Bottle" apart from the five plain ones; Charcoal_Bottle counts too.
// The length test must come before the substring: for "Bowl", 4 - 7 would wrap round to a huge
// position and substr would throw.
bool is_colour_bottle(const std::string& object) {
    return object != "Water_Bottle" && object != "Oil_Bottle" && object != "Steel_Bottle" && object != "Cucumber_Bottle" &&
           object != "Glitter_Bottle" && object.size() > 7 && object.substr(object.size() - 7) == "_Bottle";
}

}  // namespace

TEST(IngredientDrag, FiveControllersAreOneMechanismWithTheirOwnTables) {
    struct Case {
        std::unique_ptr<IngredientDrag> drag;
        const char* type;
        const char* script;
    };
    // Created without a scene or an owner object, so the table has to be available from the
    // controller alone.
    Case cases[] = {{std::make_unique<Nail_Polish_Drag>(), "Nail_Polish_Drag", "Nail_Polish_Script"},
                    {std::make_unique<Lipstick_Making_Drag>(), "Lipstick_Making_Drag", "Lipstick_Making_Script"},
                    {std::make_unique<Mascara_Making_Drag>(), "Mascara_Making_Drag", "Mascara_Making_Script"},
                    {std::make_unique<Blushon_Making_Drag>(), "Blushon_Making_Drag", "Blushon_Making"},
                    {std::make_unique<EyeShade_Making_Drag>(), "EyeShade_Making_Drag", "EyeShade_Making"}};
    for (auto& c : cases) {
        EXPECT_EQ(c.drag->table().drag_type, c.type);
        EXPECT_EQ(c.drag->table().script_type, c.script);
        // A type missing from the registry could not be found by its name.
        EXPECT_NE(Registry::instance().find(c.type), nullptr) << c.type;
    }
}

TEST(IngredientDrag, AttachedControllerCarriesItsTypeNameAndTurnsMultiTouchOff) {
    DragRig rig(nail_polish_drag_table());
    EXPECT_FALSE(rig.game().input().multi_touch);
    SceneObject& spare = rig.o("Orange_Bottle");  // not a nail-polish object: nothing attached
    EXPECT_FALSE(rig.has_drag("Orange_Bottle"));
    // Uses the game's own table and not the rig's renamed copy, which is why the type name below
    // is the real one: the name comes from the table, not from the C++ class.
    IngredientDrag* d = IngredientDrag::attach(spare, nail_polish_drag_table());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->type_name(), "Nail_Polish_Drag");
}

// Edges of each game's ingredient and bowl boxes are misses; just inside counts.
TEST(IngredientDrag, DropBoxesAreStrictPerGame) {
    for (const GameCase& g : games()) {
        SCOPED_TRACE(g.name);
        DragRig rig(g.table());
        // Tries the middle of each side, so that one coordinate sits on a limit while the other is
        // well inside. For the nail polish water bottle the middle is (-0.16, -0.44), giving x =
        // -1.8 and 1.48 at y -0.44, then y = -2.26 and 1.38 at x -0.16.
        auto edges_miss = [&](const std::string& object, Rect2 b) {
            double mx = (b.x0 + b.x1) / 2, my = (b.y0 + b.y1) / 2;
            for (Vec2 at : {Vec2{b.x0, my}, Vec2{b.x1, my}, Vec2{mx, b.y0}, Vec2{mx, b.y1}}) {
                SCOPED_TRACE(object + " at " + std::to_string(at.x) + " " + std::to_string(at.y));
                rig.tap_at(object, at);
                EXPECT_TRUE(rig.calls().empty());
                // A miss leaves the controller attached, which is what lets the same object be
                // tapped again for the next edge.
                EXPECT_TRUE(rig.has_drag(object));
                EXPECT_DOUBLE_EQ(rig.o(object).position().x, at.x);
                EXPECT_DOUBLE_EQ(rig.o(object).position().y, at.y);
                EXPECT_TRUE(rig.playing("Up_Sound"));
            }
        };
        edges_miss(g.ingredient, g.ingredient_box);
        edges_miss("Bowl", g.bowl_box);
        // An ingredient in the bowl box (but outside its own) is a miss too.
        rig.tap_at(g.ingredient, {g.bowl_box.x1 - 0.01, (g.bowl_box.y0 + g.bowl_box.y1) / 2});
        // For nail polish the tap was at (4.32, -0.7): inside the bowl's box, but beyond the water
        // bottle's right edge at 1.48.
        EXPECT_TRUE(rig.calls().empty());

        // A millionth inside two edges at once must count. The ingredient tries its low-x, high-y
        // corner and the bowl the opposite one.
        const double e = 1e-6;
        rig.tap_at(g.ingredient, {g.ingredient_box.x0 + e, g.ingredient_box.y1 - e});
        rig.tap_at("Bowl", {g.bowl_box.x1 - e, g.bowl_box.y0 + e});
        ASSERT_EQ(rig.calls().size(), 2u);
        EXPECT_FALSE(rig.has_drag(g.ingredient));
        EXPECT_EQ(rig.o(g.ingredient).hitbox(), nullptr);
        EXPECT_EQ(rig.o("Bowl").hitbox(), nullptr);
    }
}

// Every object of every game: a missed drop puts everything back; a counted one calls its handler once.
TEST(IngredientDrag, EveryObjectMissesBackAndCountsOnce) {
    for (const GameCase& g : games()) {
        for (auto& [object, handler] : handlers_of(g.name)) {
            SCOPED_TRACE(std::string(g.name) + " " + object);
            // A new rig for each object, since a counted drop takes the controller and hit box
            // away for good.
            DragRig rig(g.table());
            // The table under test supplies just the indicator's name here; the expected handler
            // comes from the list above.
            const DraggableRow* row = Making_Fixture_Script::table()->row(object);
            ASSERT_NE(row, nullptr);
            const std::string& ind = row->indicator;
            int kids = hidden_children(ind);
            SceneObject& obj = rig.o(object);
            Vec2 start{-4.5, 2.5};  // outside every box
            obj.set_position(start);
            std::uint32_t downs = rig.o("Down_Sound").sound()->serial;

            rig.press(object);
            EXPECT_EQ(rig.o("Down_Sound").sound()->serial, downs + 1);
            EXPECT_FALSE(rig.shown(ind));
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(rig.shown(ind + "/#" + std::to_string(k)), k >= kids) << "indicator child " << k;
            // The press puts the indicator back to its origin, so the check after ten ticks can
            // tell a paused tween from a running one.
            EXPECT_DOUBLE_EQ(rig.o(ind).local_position().x, 0);
            EXPECT_DOUBLE_EQ(rig.o(ind).local_position().y, 0);
            if (is_colour_bottle(object)) {
                EXPECT_FALSE(rig.shown(object + "/#1"));
            }
            if (object == "Steel_Bottle") {
                EXPECT_FALSE(rig.shown("Steel_Bottle_Cap"));
            }
            if (object == "Glycerine") {
                EXPECT_EQ(obj.sprite()->asset, "G_Open");
            }
            // The object keeps its offset from the finger, so it moves by the same 0.6 as the
            // pointer.
            rig.move(start + Vec2{0.6, -0.4});
            rig.tick(10);
            EXPECT_DOUBLE_EQ(rig.o(ind).local_position().y, 0) << "indicator tween paused while held";
            EXPECT_NEAR(obj.position().x, start.x + 0.6, 1e-9);

            rig.release();
            EXPECT_DOUBLE_EQ(obj.position().x, start.x);
            EXPECT_DOUBLE_EQ(obj.position().y, start.y);
            EXPECT_TRUE(rig.playing("Up_Sound"));
            EXPECT_TRUE(rig.shown(ind));
            for (int k = 0; k < 3; ++k) EXPECT_TRUE(rig.shown(ind + "/#" + std::to_string(k)));
            if (is_colour_bottle(object)) {
                EXPECT_TRUE(rig.shown(object + "/#1"));
            }
            if (object == "Steel_Bottle") {
                EXPECT_TRUE(rig.shown("Steel_Bottle_Cap"));
            }
            if (object == "Glycerine") {
                EXPECT_EQ(obj.sprite()->asset, "G_Close");
            }
            // The same ten ticks that left the held indicator at zero must now lift it visibly.
            rig.tick(10);
            EXPECT_GT(rig.o(ind).local_position().y, 0.05) << "indicator tween resumed";
            EXPECT_TRUE(rig.calls().empty());

            // The centre of the box, for example (3.02, -0.7) for the nail polish bowl. Blush-on's
            // bowl uses its first box, as the flag that switches it is not set here.
            Rect2 box = object == "Bowl" ? g.bowl_box : g.ingredient_box;
            rig.tap_at(object, {(box.x0 + box.x1) / 2, (box.y0 + box.y1) / 2});
            ASSERT_EQ(rig.calls(), std::vector<std::string>{handler});
            EXPECT_FALSE(rig.has_drag(object));
            EXPECT_EQ(obj.hitbox(), nullptr);
            rig.tick(20);
            Vec3 bar = rig.o("Bar").local_position();
            // Finding the text at position 0 is a prefix test, so "red_bottle_drag(Blue_Bottle)"
            // matches. Those drops move the bar to x 7.57, and after the others it must be at
            // 4.24.
            bool slides_bar = handler.rfind("red_bottle_drag", 0) == 0;
            EXPECT_NEAR(bar.x, slides_bar ? 7.57 : 4.24, 1e-9);
            EXPECT_NEAR(bar.y, -0.61, 1e-9);
            // Gone for good: pressing it again reaches nothing.
            std::uint32_t before = rig.o("Down_Sound").sound()->serial;
            // Presses the point where the object now lies, because it has no hit box left to aim
            // at.
            rig.press(obj.position().xy());
            rig.release();
            EXPECT_EQ(rig.o("Down_Sound").sound()->serial, before);
            EXPECT_EQ(rig.calls().size(), 1u);
        }
    }
}

TEST(IngredientDrag, ControllerAttachedWhileTheObjectIsHeldWaitsForTheNextPress) {
    // The games attach the controller after a wait; a child may already be holding the object.
    for (const char* object : {"Water_Bottle", "Base", "Red_Bottle", "Bowl"}) {
        SCOPED_TRACE(object);
        DragRig rig(nail_polish_drag_table());
        SceneObject& obj = rig.o(object);
        const Vec2 rest{-4.5, 2.5};  // outside every box
        obj.set_position(rest);
        // Removes the controller but keeps the hit box, so the object can be under the finger with
        // nothing yet to handle the drag.
        obj.remove<IngredientDrag>();  // laid out with its hit box, not yet draggable
        rig.tick();
        ASSERT_NE(obj.hitbox(), nullptr);
        std::uint32_t downs = rig.o("Down_Sound").sound()->serial;

        rig.press(rest + Vec2{0.1, 0.1});
        // Attached while the finger is already down. The controller has seen no press and so has
        // no grab offset or start position to work with; the moves and the release that follow
        // must leave the object alone.
        IngredientDrag::attach(obj, *Making_Fixture_Script::table());
        rig.tick();
        rig.move(rest + Vec2{1.5, -1});
        rig.move(rest + Vec2{2, -2});
        rig.release();
        EXPECT_DOUBLE_EQ(obj.position().x, rest.x) << "no snap to the finger, no fall to (0, 0)";
        EXPECT_DOUBLE_EQ(obj.position().y, rest.y);
        EXPECT_EQ(rig.o("Down_Sound").sound()->serial, downs) << "the half press reached nothing";
        EXPECT_TRUE(rig.calls().empty());

        // The next press is an ordinary one: held at its offset, and a miss returns it.
        rig.press(rest + Vec2{0.1, 0.1});
        // The finger goes from an offset of (0.1, 0.1) to (0.7, -0.3), a shift of (0.6, -0.4), so
        // the object must be at (-3.9, 2.1).
        rig.move(rest + Vec2{0.7, -0.3});
        EXPECT_NEAR(obj.position().x, rest.x + 0.6, 1e-9);
        EXPECT_NEAR(obj.position().y, rest.y - 0.4, 1e-9);
        rig.release();
        EXPECT_DOUBLE_EQ(obj.position().x, rest.x);
        EXPECT_DOUBLE_EQ(obj.position().y, rest.y);
        // One more down sound in total over both presses, which belongs to the second.
        EXPECT_EQ(rig.o("Down_Sound").sound()->serial, downs + 1);
    }
}

TEST(IngredientDrag, SpoonIsPinnedToItsRectangleAndNeverDropped) {
    for (const GameCase& g : games()) {
        std::vector<std::pair<std::string, std::string>> spoons{{"Spoon", "Spoon_Sound"}};
        // The second spoon has its own sound but shares the rectangle and the indicator with the
        // first.
        if (std::string(g.name) == "mascara") spoons.push_back({"Spoon2", "Spoon_Sound2"});
        for (auto& [spoon, sound] : spoons) {
            SCOPED_TRACE(std::string(g.name) + " " + spoon);
            DragRig rig(g.table());
            SceneObject& s = rig.o(spoon);
            // The depth of 0.5 is there to be noticed: it is kept while the spoon moves inside the
            // rectangle and becomes 0 once the spoon is held at an edge.
            Vec3 picked{(g.spoon.x0 + g.spoon.x1) / 2, (g.spoon.y0 + g.spoon.y1) / 2, 0.5};
            s.set_position(picked);
            rig.press(spoon);
            EXPECT_TRUE(rig.playing(sound));
            EXPECT_FALSE(rig.shown("Spoon_Ind"));
            Vec2 grip = rig.game().input().pointer_world();
            rig.move(grip + Vec2{0.05, 0});  // inside: follows, depth kept
            EXPECT_NEAR(s.position().x, picked.x + 0.05, 1e-9);
            EXPECT_DOUBLE_EQ(s.position().z, 0.5);
            // Far beyond the corner, each axis stops at its own limit. The nail polish spoon,
            // picked up at (0.485, -0.515), ends at (1.17, -0.16).
            rig.move(grip + Vec2{10, 10});
            EXPECT_DOUBLE_EQ(s.position().x, g.spoon.x1);
            EXPECT_DOUBLE_EQ(s.position().y, g.spoon.y1);
            EXPECT_DOUBLE_EQ(s.position().z, 0);
            rig.move(grip + Vec2{-10, -10});
            EXPECT_DOUBLE_EQ(s.position().x, g.spoon.x0);
            EXPECT_DOUBLE_EQ(s.position().y, g.spoon.y0);
            rig.tick(10);
            // Still exactly at the rest point after ten ticks, so its tween is paused while the
            // spoon is held.
            EXPECT_DOUBLE_EQ(rig.o("Spoon_Ind").local_position().x, g.spoon_rest.x);
            EXPECT_DOUBLE_EQ(rig.o("Spoon_Ind").local_position().y, g.spoon_rest.y);

            rig.release();
            EXPECT_FALSE(rig.playing(sound));
            EXPECT_TRUE(rig.playing("Up_Sound"));
            EXPECT_TRUE(rig.shown("Spoon_Ind"));
            EXPECT_TRUE(rig.has_drag(spoon));
            EXPECT_TRUE(rig.calls().empty());
            Vec3 at = s.position();
            // The last move left the spoon in the low corner. It either goes back to where it was
            // picked up or stays in that corner.
            if (g.spoon_returns) {
                EXPECT_DOUBLE_EQ(at.x, picked.x);
                EXPECT_DOUBLE_EQ(at.y, picked.y);
            } else {
                EXPECT_DOUBLE_EQ(at.x, g.spoon.x0);
                EXPECT_DOUBLE_EQ(at.y, g.spoon.y0);
            }
            rig.tick(10);
            // The rest point is matched exactly, so even a slight movement within ten ticks counts
            // as the tween running again.
            bool moved = rig.o("Spoon_Ind").local_position().y != g.spoon_rest.y;
            EXPECT_EQ(moved, g.spoon_tween_resumes);
        }
    }
}

TEST(IngredientDrag, OnlyTheObjectsPositionIsTestedNotThePointers) {
    DragRig rig(nail_polish_drag_table());
    SceneObject& water = rig.o("Water_Bottle");
    water.set_position({-3, 0});
    rig.press(Vec2{-2.6, 0.4});  // the hit box's corner: offset (-0.4, -0.4)
    rig.move({-1.5, 0});         // pointer inside the box, bottle at x -1.9: outside
    rig.release();
    // The bottle's y was -0.4, well within the box, so x alone decided. Testing the pointer's x of
    // -1.5 would have counted this drop.
    EXPECT_TRUE(rig.calls().empty());
    EXPECT_DOUBLE_EQ(water.position().x, -3);
    // The miss put the bottle back at x -3, so the same press point gives the same offset again.
    rig.press(Vec2{-2.6, 0.4});
    rig.move({-1.3, 0});  // bottle at x -1.7: inside
    rig.release();
    EXPECT_EQ(rig.calls(), std::vector<std::string>{"water_bottle_drag"});
}

TEST(IngredientDrag, BlushonBowlSwitchesBoxAndHandlerWithTheGameFlag) {
    {
        // The inner scope ends this rig before the next one takes over the static table and call
        // list.
        DragRig rig(blushon_drag_table());
        rig.tap_at("Bowl", {1.5, 0});  // in the first box only
        EXPECT_EQ(rig.calls(), std::vector<std::string>{"bowl_drag"});
    }
    DragRig rig(blushon_drag_table());
    // Set before the taps, so the first of them, at the point that counted above, now has to miss.
    rig.game().scene().find_behaviour<Making_Fixture_Script>()->bowl_helper = true;
    rig.tap_at("Bowl", {1.5, 0});
    rig.tap_at("Bowl", {1.84, 0});   // second box's edge
    rig.tap_at("Bowl", {4.3, 0.48});  // in the second box only
    // A single entry shows that the first two taps missed. The last point lies outside the first
    // box on both axes, whose limits are x 4.27 and y 0.46.
    EXPECT_EQ(rig.calls(), std::vector<std::string>{"bowl_drag2"});
}

TEST(IngredientDrag, NotificationsFireAtPressMoveAndRelease) {
    DragRig rig(nail_polish_drag_table());
    IngredientDrag* d = IngredientDrag::on(rig.o("Base"));
    ASSERT_NE(d, nullptr);
    int down = 0, moves = 0, up = 0;
    d->ActionDownEvent.subscribe([&] { ++down; });
    auto m = d->ActionMoveEvent.subscribe([&] { ++moves; });
    d->ActionUpEvent.subscribe([&] { ++up; });
    rig.o("Base").set_position({-4, 2});
    rig.press("Base");
    rig.move({-4.2, 2});
    // Unsubscribing between two moves keeps the count at 1 and shows that the token removes the
    // right listener during a drag.
    d->ActionMoveEvent.unsubscribe(m);
    rig.move({-4.4, 2});
    rig.release();
    EXPECT_EQ(down, 1);
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(up, 1);
}

TEST(IngredientDrag, CountedDropWithoutGameScriptIsReportedNotACrash) {
    DragRig rig(nail_polish_drag_table());
    rig.o("Game").remove<Making_Fixture_Script>();
    rig.tick();
    // The point (0, 0) is inside the nail polish ingredient box, so the drop counts and the
    // controller goes looking for the script that was removed.
    rig.tap_at("Base", {0, 0});
    EXPECT_TRUE(rig.game().log().contains("no Making_Fixture_Script"));
    EXPECT_TRUE(rig.calls().empty());
}
