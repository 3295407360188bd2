/*
 * Drags the spa's tools with simulated pointer input and checks what gets counted, shown, heard
 * and left behind. The tests start a step by calling its handler on the script directly, let 20
 * frames pass so the tool is in place, then press, move and release it. Both move helpers shift
 * the pointer by the distance the tool still has to go, so they need a press before them. Results
 * are read from the script's public counters and from the state of the scene objects.
 */
#include <gtest/gtest.h>

#include "makeover/Christmas_Spa_Drag.h"
#include "shell/Christmas_GameManager.h"
#include "spa_fixture.h"

using namespace tinsel;

namespace {
// World centre of the hit box, which can lie well away from the object's own position: the
// shower's box is centred at x -4.17232 in local terms.
Vec2 centre_of(SceneObject& o) { return o.hitbox_rect().centre(); }
}  // namespace

TEST(SpaDrag, SoapCountsEachSpotOnceHoweverOftenItPasses) {
    SpaFixture f;
    f.spa->soap_btn();
    f.frames(20);
    SceneObject& spot = f.obj("Colliders/#0/#300");
    // Taken before the drag, because the touched spot is expected to go inactive.
    Vec2 at = centre_of(spot);
    f.press_tool("Soap");
    EXPECT_TRUE(f.obj("Soap").hitbox_rect().size().x < 0.2) << "the press shrinks the box to the tip";
    f.move_tip("Soap", at);
    // How many spots lie under the tip is left open; the test needs just some progress here.
    int first = f.spa->soap_count;
    EXPECT_GT(first, 0);
    EXPECT_FALSE(spot.active_self()) << "soap takes the spot";
    // Four sweeps, one unit right and back, use up the spots along this path so that the pass
    // after them has nothing left to take.
    for (int i = 0; i < 4; ++i) {
        f.move_tip("Soap", at + Vec2{1.0, 0});
        f.move_tip("Soap", at);
    }
    // Passing again adds only the spots beside the path, never the ones already taken.
    int after = f.spa->soap_count;
    f.move_tip("Soap", at + Vec2{1.0, 0});
    f.move_tip("Soap", at);
    EXPECT_EQ(f.spa->soap_count, after);
    // The bar grows by a fixed share per spot, so 100 spots would give a fill of 0.155763.
    EXPECT_NEAR(f.obj("percentage").image()->fill, after * 0.00155763, 1e-9);
}

TEST(SpaDrag, ShowerAndTowelCountOnlyTheSpotsOfTheirPhase) {
    // The counter is a pointer to member, which lets one loop body read a different field of the
    // script for each row.
    struct Case {
        const char* tool;
        int phase;
        int Christmas_Spa_Script::*counter;
        const char* tag;
    };
    const Case cases[] = {
        {"Shower", 0, &Christmas_Spa_Script::shower_count, "Soap"},
        {"Shower", 1, &Christmas_Spa_Script::shower_count2, "mask"},
        {"Shower", 2, &Christmas_Spa_Script::shower_count3, "mask2"},
        {"Cloth", 0, &Christmas_Spa_Script::cloth_count, "cloth"},
        {"Cloth", 1, &Christmas_Spa_Script::cloth_count2, "mask"},
        {"Cloth", 2, &Christmas_Spa_Script::cloth_count3, "mask2"},
    };
    // Includes the soap and mask counters that no case drives, so a touch credited to the wrong
    // step shows up as a value other than zero.
    int Christmas_Spa_Script::*all[] = {
        &Christmas_Spa_Script::soap_count,   &Christmas_Spa_Script::shower_count,
        &Christmas_Spa_Script::cloth_count,  &Christmas_Spa_Script::purple_count,
        &Christmas_Spa_Script::shower_count2, &Christmas_Spa_Script::cloth_count2,
        &Christmas_Spa_Script::yellow_count, &Christmas_Spa_Script::shower_count3,
        &Christmas_Spa_Script::cloth_count3};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tool) + " phase " + std::to_string(c.phase));
        // A fresh scene per case starts the counters at zero, which the comparison with the other
        // counters relies on.
        SpaFixture f;
        f.spa->s = c.phase;
        std::string tool = c.tool;
        if (tool == "Shower") f.spa->shower_btn();
        else f.spa->cloth_btn();
        f.frames(20);
        // The towel works on group #1 in every phase, while the shower uses #0 in phase 0 and #2
        // afterwards. The group stays but its tag changes: the towel's spot reads "cloth", then
        // "mask", then "mask2".
        const std::string group = tool == "Cloth" ? "Colliders/#1" : c.phase == 0 ? "Colliders/#0" : "Colliders/#2";
        SceneObject& spot = f.obj(group + "/#40");
        EXPECT_EQ(spot.tag(), c.tag);
        EXPECT_FALSE(spot.child(0)->active_self()) << "armed for touching: patch hidden";
        // Spots of a group the tool never works on lie under the tip too (the towel's for the
        // shower, the soap's for the towel) and must not count.
        SceneObject& other = f.obj(tool == "Cloth" ? "Colliders/#0" : "Colliders/#1");
        // Switched on by hand, so that a zero count comes from the drag ignoring these spots and
        // not from the group being inactive.
        other.set_active(true);

        f.press_tool(tool);
        f.move_tip(tool, centre_of(spot));
        EXPECT_GT(f.spa->*c.counter, 0);
        EXPECT_TRUE(spot.child(0)->active_self()) << "touching shows the patch";
        // Unlike soap, which deactivates the spot, these tools disable its hit box: the spot must
        // stay active for its child patch to be visible.
        EXPECT_FALSE(spot.hitbox()->enabled);
        for (auto counter : all) {
            if (counter != c.counter) { EXPECT_EQ(f.spa->*counter, 0); }
        }
        // Off the face and back to the same place: every spot under the tip is already touched.
        int n = f.spa->*c.counter;
        Vec2 here = centre_of(f.obj(tool));
        f.move_tip(tool, here + Vec2{3, 0});
        f.move_tip(tool, here);
        EXPECT_EQ(f.spa->*c.counter, n);
        f.release();
    }
}

TEST(SpaDrag, ReleaseReturnsTheToolRestoresItsBoxAndStopsItsSound) {
    SpaFixture f;
    f.spa->soap_btn();
    f.frames(20);
    Vec2 rest = f.obj("Soap").position().xy();
    f.press_tool("Soap");
    Sound& sound = *f.obj("Soap_Sound").sound();
    // 3.7 is the limit itself and counts as outside, so 3.69 plays and 3.7 stops the sound.
    f.move_tool("Soap", {3.69, 0});
    EXPECT_TRUE(sound.is_playing()) << "inside the face rectangle";
    f.move_tool("Soap", {3.7, 0});
    EXPECT_FALSE(sound.is_playing()) << "the bounds are strict";
    f.move_tool("Soap", {0, 1.36});
    EXPECT_TRUE(sound.is_playing());
    // The serial goes up with each start of the sound, so an unchanged value proves that it kept
    // playing through the next move.
    std::uint32_t serial = sound.serial;
    f.move_tool("Soap", {0.1, 1.3});
    EXPECT_EQ(sound.serial, serial) << "a playing sound is not restarted";
    f.release();
    EXPECT_FALSE(sound.is_playing());
    EXPECT_NEAR(f.obj("Soap").position().x, rest.x, 1e-9);
    EXPECT_NEAR(f.obj("Soap").position().y, rest.y, 1e-9);
    HitBox& box = *f.obj("Soap").hitbox();
    EXPECT_EQ(box.centre, (Vec2{0, 0}));
    EXPECT_EQ(box.size, (Vec2{1.25, 0.86}));
    EXPECT_NE(f.obj("Soap").get<Christmas_Spa_Drag>(), nullptr) << "still draggable";

    // The shower's spray and sound end with the release too.
    SpaFixture g;
    g.spa->shower_btn();
    g.frames(20);
    g.press_tool("Shower");
    EXPECT_TRUE(g.obj("Shower_Particle1").particles()->is_playing());
    EXPECT_TRUE(g.obj("Shower_Sound").sound()->is_playing());
    g.release();
    EXPECT_FALSE(g.obj("Shower_Particle1").particles()->is_playing());
    EXPECT_FALSE(g.obj("Shower_Particle2").particles()->is_playing());
    EXPECT_FALSE(g.obj("Shower_Sound").sound()->is_playing());
    EXPECT_NEAR(g.obj("Shower").hitbox()->centre.x, -4.17232, 1e-9);
}

TEST(SpaDrag, CucumberDroppedShortReturnsAndStaysDraggableThenSnapsToTheEye) {
    SpaFixture f;
    f.spa->cucumber_btn();
    f.frames(20);
    Vec2 eye1 = f.obj("Cucumber1_Ind").position().xy();
    Vec2 eye2 = f.obj("Cucumber2_Ind").position().xy();
    Vec2 rest2 = f.obj("Cucumber2").position().xy();

    // Short of the eye: back where it was picked up, still draggable, target hidden again.
    f.press_tool("Cucumber2");
    EXPECT_TRUE(f.obj("Cucumber2_Ind").sprite()->enabled) << "the eye target shows while dragging";
    f.move_tool("Cucumber2", eye2 + Vec2{0, -0.6});
    f.release();
    EXPECT_NEAR(f.obj("Cucumber2").position().x, rest2.x, 1e-9);
    EXPECT_NEAR(f.obj("Cucumber2").position().y, rest2.y, 1e-9);
    EXPECT_FALSE(f.obj("Cucumber2_Ind").sprite()->enabled);
    EXPECT_NE(f.obj("Cucumber2").get<Christmas_Spa_Drag>(), nullptr);
    EXPECT_EQ(f.spa->cucumber_count, 0);

    // Second slice first: the order does not matter.
    f.press_tool("Cucumber2");
    f.move_tool("Cucumber2", eye2);
    // The count rises during the move, before the finger lifts. Losing both the drag component and
    // the hit box is what keeps the rest of the gesture from pulling the slice off the eye.
    EXPECT_EQ(f.spa->cucumber_count, 1);
    EXPECT_EQ(f.obj("Cucumber2").get<Christmas_Spa_Drag>(), nullptr);
    EXPECT_EQ(f.obj("Cucumber2").hitbox(), nullptr);
    f.move(eye2 + Vec2{2, 2});  // the child's finger wanders on; the slice stays put
    f.release();
    f.frames(60);
    SceneObject& c2 = f.obj("Cucumber2");
    EXPECT_NEAR(c2.local_position().x, -2.86, 1e-6);
    EXPECT_NEAR(c2.local_position().y, 1.38, 1e-6);
    EXPECT_NEAR(c2.rotation().z, -51, 1e-6);
    EXPECT_FALSE(f.obj("Shower_Button").button()->enabled);

    f.press_tool("Cucumber1");
    f.move_tool("Cucumber1", eye1);
    f.release();
    EXPECT_EQ(f.spa->cucumber_count, 2);
    // With the release frame, the button is still dark after 101 frames (1.68 s) and must be lit
    // after 121 (2.02 s).
    f.frames(100);  // 1.5 s on the eyes, then the slices leave
    EXPECT_FALSE(f.obj("Shower_Button").button()->enabled);
    f.frames(20);
    EXPECT_TRUE(f.obj("Shower_Button").button()->enabled);
    EXPECT_NEAR(f.obj("Cucumber_Button").image()->tint.a, spent_look.a, 1e-9);
    EXPECT_NEAR(f.obj("Cucumber1").local_position().x, -20.02, 1e-6);
    EXPECT_EQ(f.game.log().error_count(), 0u);
}

TEST(SpaDrag, HomeButtonAfterTheLastTowelGoesHomeThroughTheLoadingScreen) {
    SpaFixture f;
    f.spa->s = 2;
    f.spa->cloth_btn();
    f.frames(20);
    f.spa->cloth_count3 = 120;  // as if the towel had dried the last of the face
    f.frames(30);
    EXPECT_NEAR(f.obj("Home_Button").local_position().x, 4.28, 1e-6);
    EXPECT_EQ(f.obj("Cloth").hitbox(), nullptr);
    EXPECT_EQ(f.spa->s, 2);
    EXPECT_TRUE(f.obj("pp2").particles()->is_playing());
    // Two taps inside one frame: one button sound, one trip.
    auto button_sounds = [&f] {
        // The sum over the five sounds rises by one whichever of them a handler picks.
        std::uint32_t n = 0;
        for (int i = 1; i <= 5; ++i) n += f.obj("Button" + std::to_string(i)).sound()->serial;
        return n;
    };
    const std::uint32_t before = button_sounds();
    const Vec2 at = f.screen(centre_of(f.obj("Home_Button")));
    // All four events are queued before the next tick, so the first tap has to disable the button
    // within the frame for the second to do nothing.
    for (int i = 0; i < 2; ++i) {
        f.game.input().push(Input::Kind::Down, at);
        f.game.input().push(Input::Kind::Up, at);
    }
    f.frames(1);
    EXPECT_EQ(button_sounds(), before + 1);
    EXPECT_FALSE(f.obj("Home_Button").button()->enabled);
    EXPECT_EQ(Christmas_GameManager::Instance().scene_name, "home");
    // The destination key is set in the frame of the tap, and the change of scene is checked one
    // frame later.
    f.frames(1);
    EXPECT_EQ(f.game.scenes().current_index(), 2);
}
