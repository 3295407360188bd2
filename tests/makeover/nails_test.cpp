/*
 * Takes the nail salon through clipping, picking up the clipped tips, choosing a shape and
 * painting. The tests mostly start a step by calling Christmas_Nails_Script directly, wait for the
 * tool to slide in, then drag it with the pointer so that its hit box touches the tips or paint
 * spots. The script keeps the counts that finish a step. The nail_shape in Christmas_GameManager
 * links the steps: the shape panel writes it and the painted art's name is built from it, so each
 * test sets it before choosing a colour.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "makeover/Christmas_Nails_Drag.h"
#include "makeover/Christmas_Nails_Script.h"
#include "makeover_fixture.h"
#include "shell/Christmas_GameManager.h"

using namespace tinsel;

namespace {
constexpr int nail_salon = 4;

// Goes through the real panel: 18 frames for it to open, the tap on the colour, then 24 frames
// before the caller goes on. nail_shape must already be set, because round with Pink_Button has to
// become Nail-round/nail-style-pink.
void choose_colour(MakeoverFixture& f, const std::string& button) {
    f.script<Christmas_Nails_Script>().polish_btn();
    f.wait(0.3);
    f.tap(button);
    f.wait(0.4);
}

// Nail-almond/nail-style-gold is looked up as content/art/Nail-almond/nail-style-gold.svg under
// the source directory.
bool art_exists(const std::string& asset) {
    return std::filesystem::exists(std::filesystem::path(TINSEL_SOURCE_DIR) / "content/art" /
                                   (asset + ".svg"));
}
}  // namespace

TEST(NailsDrag, ToolsWorkByTheirTipAndComeBackWithTheirRestingBoxWhereverTheyAreLetGo) {
    struct Case {
        const char* tool;
        double tip;
        Vec2 tip_centre, resting;
        bool zooms;
    };
    // While held, a tool's hit box shrinks to a square of side `tip` around `tip_centre`, so only
    // its working end touches things. Let go, it gets the `resting` size back, centred on the
    // tool, which makes it easy to grab again.
    const Case cases[] = {
        {"Nail_Cleaner", 0.6, {0, 0}, {0.79, 0.79}, true},
        {"Nail_Cutter", 0.2, {0.58, -0.86}, {1.71, 2.2}, false},
        {"Nail_Remover", 0.2, {-0.22, 0.22}, {1.23, 1.06}, false},
        {"Nail_Polish", 0.06, {0.015, -0.43}, {0.43, 0.92}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        MakeoverFixture f(nail_salon);
        auto& s = f.script<Christmas_Nails_Script>();
        std::string tool = c.tool;
        Christmas_GameManager::Instance().nail_shape = "round";
        if (tool == "Nail_Cleaner")
            s.nail_clean_btn();
        else if (tool == "Nail_Cutter")
            s.nail_cutter_btn();
        else if (tool == "Nail_Remover")
            s.nail_remover_btn();
        else
            choose_colour(f, "Red_Button");
        // The slide in has to be over before the resting place is read; a position taken on the
        // way would not be where the tool returns to.
        f.wait(0.7);
        ASSERT_NE(f.obj(tool).get<Christmas_Nails_Drag>(), nullptr);
        Vec3 rest = f.obj(tool).position();

        f.press(tool);
        // This reference is used again after the release, so the drag has to change this same hit
        // box and not put a new one in its place.
        HitBox& box = *f.obj(tool).hitbox();
        EXPECT_EQ(box.size, (Vec2{c.tip, c.tip}));
        EXPECT_EQ(box.centre, c.tip_centre);
        EXPECT_NEAR(f.zoom(), c.zooms ? 1.15 : 1, 1e-9);
        // Dragged off the hands, past the table's edge, and let go there.
        f.move({4.8, -2.1});
        f.move({5.5, -2.5});
        f.release();
        EXPECT_NEAR(f.obj(tool).position().x, rest.x, 1e-9);
        EXPECT_NEAR(f.obj(tool).position().y, rest.y, 1e-9);
        EXPECT_EQ(box.size, c.resting);
        EXPECT_EQ(box.centre, (Vec2{0, 0}));
        EXPECT_EQ(f.zoom(), 1);
        EXPECT_NEAR(f.game.scene().camera_object()->local_position().x, 0, 1e-9);
        EXPECT_NE(f.obj(tool).get<Christmas_Nails_Drag>(), nullptr) << "still draggable";
        EXPECT_EQ(f.errors(), 0);
    }
}

TEST(NailsDrag, EachTipIsClippedOnceAndPickedOnceAndFallsOnlyAfterItsJump) {
    MakeoverFixture f(nail_salon);
    auto& s = f.script<Christmas_Nails_Script>();
    s.nail_cutter_btn();
    f.wait(0.7);
    f.press("Nail_Cutter");
    // move_tip steers by the centre of the hit box, which is the cutter's small tip while it is
    // held. The second pass goes over tips that are already clipped, so the count must stay at 10
    // and not reach 20.
    for (int pass = 0; pass < 2; ++pass)
        for (const char* tip : Christmas_Nails_Script::tips)
            f.move_tip("Nail_Cutter", f.obj(tip).hitbox_rect().centre());
    EXPECT_EQ(s.nail_cut, 10) << "a second pass over the clipped tips adds nothing";
    f.release();
    f.frames(1);
    EXPECT_TRUE(s.nail_cut_helper);
    EXPECT_EQ(f.obj("Nail_Cutter").hitbox(), nullptr);
    EXPECT_TRUE(f.obj("Hand1_Remove3").sprite()->enabled) << "a clipped tip shows";
    EXPECT_TRUE(f.obj("Bar4/#0").button()->enabled);

    s.nail_remover_btn();
    f.wait(0.7);
    SceneObject& tip = f.obj("Hand2_Remove5");
    EXPECT_TRUE(tip.hitbox()->enabled) << "picking arms the tips again";
    f.press("Nail_Remover");
    f.move_tip("Nail_Remover", tip.hitbox_rect().centre());
    EXPECT_EQ(s.nail_remove, 1) << "counted at the touch, while the tip is still in the air";
    f.release();
    // The jump (0.3 s) ends on the lift point; only then does the tip drop.
    int frames_above = 0;
    // Counts the frames until the tip is below the lift point at y = -1.7. The jump lasts 0.3 * 60
    // = 18 frames, and the checks allow two either way; the limit of 60 ends the loop if the tip
    // never drops.
    while (tip.local_position().y > -1.7 - 1e-6 && frames_above < 60) {
        f.frames(1);
        ++frames_above;
    }
    EXPECT_GE(frames_above, 16);
    EXPECT_LE(frames_above, 20);
    f.wait(0.4);
    EXPECT_NEAR(tip.local_position().x, 0.27, 1e-6) << "it falls straight down";
    EXPECT_NEAR(tip.local_position().y, -8.03, 1e-6);
    // Still 1 after the fall: the tip was counted at the touch and landing adds nothing.
    EXPECT_EQ(s.nail_remove, 1);
    EXPECT_FALSE(s.nail_remove_helper) << "nine tips still on the nails";
    EXPECT_EQ(f.errors(), 0);
}

TEST(NailsScript, EveryShapeAndColourOnThePanelsHasItsNailArt) {
    MakeoverFixture f(nail_salon);
    SceneObject& shapes = f.obj("Shape_Scroll");
    SceneObject& colours = f.obj("Polish_Scroll");
    // Without these minimum counts an empty panel would skip the loops below and the test would
    // pass without checking a single file.
    ASSERT_GE(shapes.child_count(), 3u);
    ASSERT_GE(colours.child_count(), 5u);
    // The names come from the panels themselves, so a shape or colour added there without its art
    // fails here. Each shape is paired with each colour, at least 3 * 5 = 15 painted nails.
    for (auto& shape : shapes.children()) {
        EXPECT_TRUE(art_exists(Christmas_Nails_Script::shaped_asset(shape->name()))) << shape->name();
        for (auto& colour : colours.children())
            EXPECT_TRUE(art_exists(Christmas_Nails_Script::painted_asset(shape->name(), colour->name())))
                << shape->name() << " " << colour->name();
    }
    for (auto& colour : colours.children())
        EXPECT_TRUE(art_exists(Christmas_Nails_Script::brush_asset(colour->name()))) << colour->name();
    EXPECT_EQ(Christmas_Nails_Script::painted_asset("almond", "gold"), "Nail-almond/nail-style-gold");
}

TEST(NailsScript, TheShapeKeyIsTheChoiceParentsNameAndBuildsThePaintedNails) {
    MakeoverFixture f(nail_salon);
    auto& s = f.script<Christmas_Nails_Script>();
    s.nails_shape_btn();
    f.wait(0.3);
    // The object tapped is Square_Button, but the key stored is the name of its parent, square,
    // which then appears in Nail-square/nail-style-purple.
    f.tap("Square_Button");
    EXPECT_EQ(Christmas_GameManager::Instance().nail_shape, "square");
    f.wait(0.4);
    EXPECT_FALSE(f.obj("Canvas").active_self());
    EXPECT_TRUE(f.obj("Bar3/#0").button()->enabled);
    choose_colour(f, "Purple_Button");
    EXPECT_EQ(f.obj("Hand_Nail1").sprite()->asset, "Nail-square/nail-style-purple");
    EXPECT_EQ(f.obj("Hand_Nail2").sprite()->asset, "Nail-square/nail-style-purple");
    EXPECT_TRUE(f.obj("Hand_Nail2").sprite()->mirror_x) << "the other hand keeps its mirror";
    EXPECT_EQ(f.obj("Nail_Polish/#0").sprite()->asset, "nail_bottle-stick-purple");
    EXPECT_EQ(f.errors(), 0);
}

TEST(NailsScript, AColourChosenWhilePaintingCoversEveryNailAgainAndStartsOver) {
    MakeoverFixture f(nail_salon);
    auto& s = f.script<Christmas_Nails_Script>();
    Christmas_GameManager::Instance().nail_shape = "round";
    choose_colour(f, "Red_Button");
    SceneObject& spots = f.obj("Hand1_Nails_Container");
    ASSERT_EQ(spots.child_count(), 135u);
    f.press("Nail_Polish");
    // Painting only 20 of the 135 spots leaves the step unfinished, so the new colour is chosen in
    // the middle of the work.
    for (int i = 0; i < 20; ++i) f.move_tip("Nail_Polish", spots.child(i)->hitbox_rect().centre());
    f.release();
    ASSERT_GT(s.polish_count, 0);
    EXPECT_FALSE(spots.child(0)->active_self());

    choose_colour(f, "Pink_Button");  // the top row: in view as the panel opens
    EXPECT_EQ(s.polish_count, 0);
    EXPECT_FALSE(s.polish_helper);
    // The spots painted in red must be back as well: visible, with their child showing and their
    // hit box enabled, or the brush could not paint them again in pink.
    for (auto& spot : spots.children()) {
        ASSERT_TRUE(spot->active_self());
        ASSERT_TRUE(spot->child(0)->active_self());
        ASSERT_TRUE(spot->hitbox()->enabled);
    }
    EXPECT_EQ(f.obj("Hand_Nail1").sprite()->asset, "Nail-round/nail-style-pink");
    EXPECT_EQ(f.obj("Nail_Polish").local_position().y, 1.46);
    EXPECT_TRUE(f.obj("Bar5/#0").button()->enabled) << "the colour panel stays open to another change";
}
