/*
 * Runs shell behaviours inside a ShellGame and checks what a player would see or hear: timed
 * picture changes, dragging, a random promotion with its link, a stamped mask and music that
 * outlives its scene. Most tests load a small fixture scene by number, advance time with run or
 * frames, then read sprites, positions or sounds; two of the music tests use the real content. The
 * checks build on the time already run in the same test, so changing one wait shifts those after
 * it.
 */
#include <gtest/gtest.h>

#include "shell/BgSoundScript.h"
#include "shell/BlinkAnimation.h"
#include "shell/DataLoader.h"
#include "shell/DragSelection.h"
#include "shell_game.h"

namespace {

TEST(BlinkAnimation, ForwardCycleShowsEachFrameAfterItsTimeAndStopsOnTheLastUnlessLooping) {
    ShellGame g(shell_fixtures());
    g.load(0);
    // Before the first wait ends the laid-out picture is still shown.
    g.run(0.45);
    EXPECT_EQ(g.sprite("Once"), "C");
    // This makes 0.55 s, just past the first change at 0.5 s; the checks at 1.05 and 1.55 s keep
    // the same margin of 0.05 s.
    g.run(0.1);
    EXPECT_EQ(g.sprite("Once"), "A");
    EXPECT_EQ(g.sprite("Looping"), "A");
    g.run(0.5);
    EXPECT_EQ(g.sprite("Once"), "B");
    g.run(0.5);
    EXPECT_EQ(g.sprite("Once"), "C");
    g.run(0.5);
    EXPECT_EQ(g.sprite("Looping"), "A") << "a looping cycle starts over";
    g.run(2.0);
    EXPECT_EQ(g.sprite("Once"), "C") << "a single cycle stays on its last frame";
    // Frames are resized from their art (50 px = 0.5 units).
    EXPECT_DOUBLE_EQ(g.obj("Once").sprite()->size.x, 0.5);
}

TEST(BlinkAnimation, DisabledAtStartWaitsForItsFirstEnablingOnly) {
    ShellGame g(shell_fixtures());
    g.load(0);
    auto* blink = g.obj("Later").get<BlinkAnimation>();
    ASSERT_NE(blink, nullptr);
    // Much longer than the first wait, so a cycle that ran while disabled would show here.
    g.run(1);
    EXPECT_EQ(g.sprite("Later"), "C");
    blink->set_enabled(true);
    g.run(0.3);
    EXPECT_EQ(g.sprite("Later"), "A");
    // Re-enabling does not stack a second cycle.
    blink->set_enabled(false);
    blink->set_enabled(true);
    // The second frame is up 0.3 + 0.25 = 0.55 s after the first enabling, so switching off and on
    // in between did not cost the cycle its place.
    g.run(0.25);
    EXPECT_EQ(g.sprite("Later"), "B");
    g.run(1);
    EXPECT_EQ(g.sprite("Later"), "B");
}

TEST(BlinkAnimation, BackwardCycleRunsOnTheNamedObjectAndRemovingTheBehaviourEndsCycles) {
    ShellGame g(shell_fixtures());
    g.load(0);
    auto* blink = g.obj("Once").get<BlinkAnimation>();
    // Called on the behaviour of "Once" but paints "Target", going through the frames from last to
    // first: C at 0.55 s, B at 1.05 s, A at 1.55 s, where it stays.
    blink->repeatAnimation("Target");
    g.run(0.55);
    EXPECT_EQ(g.sprite("Target"), "C");
    g.run(0.5);
    EXPECT_EQ(g.sprite("Target"), "B");
    g.run(0.5);
    EXPECT_EQ(g.sprite("Target"), "A");
    g.run(1);
    EXPECT_EQ(g.sprite("Target"), "A");

    g.obj("Looping").remove<BlinkAnimation>();
    // Whichever frame the loop had reached is the reference; two further seconds would change it
    // if the cycle outlived its behaviour.
    std::string shown = g.sprite("Looping");
    g.run(2);
    EXPECT_EQ(g.sprite("Looping"), shown);
}

TEST(DragSelection, BackgroundSlidesOnlySidewaysWithinItsLimitsAndOtherObjectsFollowThePointer) {
    ShellGame g(shell_fixtures());
    g.load(1);
    int downs = 0, moves = 0, ups = 0;
    auto* drag = g.obj("bg").get<DragSelection>();
    drag->ActionDownEvent.push_back([&] { ++downs; });
    drag->ActionMoveEvent.push_back([&] { ++moves; });
    drag->ActionUpEvent.push_back([&] { ++ups; });

    // Hidden on purpose, so that the press can be seen to bring the cursor back.
    g.game->input().cursor_visible = false;
    g.press({0.5, 1.0});  // grabbed 0.5 right of and 0.06 below the centre
    EXPECT_TRUE(g.game->input().cursor_visible);
    // The grab offset of 0.5 is kept: pointer 1.5 puts the centre at 1.0. Pointer 4.5 would give
    // 4.0 and is held at 2.49, and -4.5 would give -5.0 and is held at -2.49. The height stays
    // 1.06 wherever the pointer goes.
    g.move({1.5, 0.0});
    EXPECT_NEAR(g.obj("bg").local_position().x, 1.0, 1e-9);
    EXPECT_NEAR(g.obj("bg").local_position().y, 1.06, 1e-9);
    g.move({4.5, -2.0});
    EXPECT_NEAR(g.obj("bg").local_position().x, 2.49, 1e-9);
    g.move({-4.5, 2.5});
    EXPECT_NEAR(g.obj("bg").local_position().x, -2.49, 1e-9);
    EXPECT_NEAR(g.obj("bg").local_position().y, 1.06, 1e-9);
    g.release({-4.5, 2.5});
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(moves, 3);
    EXPECT_EQ(ups, 1);
    EXPECT_NEAR(g.obj("bg").local_position().x, -2.49, 1e-9) << "stays where released";

    g.press({2.1, -2.1});
    // Unlike the background, the card follows on both axes. It also keeps its grab offset: the
    // pointer ends 0.1 right of and 0.1 below the centre, which puts the centre at (-2, 2).
    g.move({-1.9, 1.9});
    g.release({-1.9, 1.9});
    EXPECT_NEAR(g.obj("Card").position().x, -2.0, 1e-9);
    EXPECT_NEAR(g.obj("Card").position().y, 2.0, 1e-9);
}

TEST(DataLoader, ShowsOneRandomPictureEverywhereAndOpensTheLinkOfThatPicture) {
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        ShellGame g(shell_fixtures());
        // Has to come before the load, because the picture has been drawn by the end of the first
        // frame.
        g.game->random().reseed(seed);
        g.load(2);
        g.frames(1);
        auto* loader = g.obj("Promo").get<DataLoader>();
        // Both bounds stop the test on failure, as the number indexes the arrays below.
        ASSERT_GE(loader->randomNumber, 0);
        ASSERT_LT(loader->randomNumber, 3);
        const char* names[] = {"A", "B", "C"};
        // Matched by position with the names above: number 1 means picture B and the "store" page.
        const char* pages[] = {"developer", "store", "privacy"};
        EXPECT_EQ(g.sprite("Pic1"), names[loader->randomNumber]);
        EXPECT_EQ(tinsel::sprite_name_of(g.obj("Pic2").image()->asset), names[loader->randomNumber]);
        g.tap("Pic1");
        EXPECT_TRUE(g.pages->opened.empty()) << "the gate comes first";
        g.answer_gate(true);
        ASSERT_EQ(g.pages->opened.size(), 1u);
        EXPECT_EQ(g.pages->opened[0], g.game->page_addresses().get(pages[loader->randomNumber]));
    }
}

TEST(FinalScene, AddMaskStampsAnUnrotatedCopyOfTheMaskAtTheGivenPointWithItsSound) {
    ShellGame g(shell_fixtures());
    g.load(3);
    g.tap("Plate");
    int masks = 0;
    tinsel::SceneObject* copy = nullptr;
    g.game->scene().for_each([&](tinsel::SceneObject& o) {
        if (o.name() != "DepthMask") return;
        ++masks;
        // The mask laid out in the scene has a parent and the stamped copy has none, which is how
        // the two are told apart.
        if (!o.parent()) copy = &o;
    });
    EXPECT_EQ(masks, 2);
    ASSERT_NE(copy, nullptr);
    EXPECT_NEAR(copy->position().x, 1.5, 1e-9);
    EXPECT_NEAR(copy->position().y, -0.5, 1e-9);
    EXPECT_NEAR(copy->rotation().z, 0, 1e-9);
    EXPECT_EQ(copy->sprite()->sprite_name(), "C");
    EXPECT_TRUE(g.game->log().contains("Rect Start"));
    EXPECT_TRUE(g.obj("eatingsound").sound()->is_playing());
}

// find returns a single object, so a second one of the same name shows up only by counting.
int count_named(tinsel::Scene& s, const std::string& name) {
    int n = 0;
    s.for_each([&](tinsel::SceneObject& o) { n += o.name() == name; });
    return n;
}

TEST(BgSoundScript, OneTunePlaysOnAcrossScenesAndALaterSceneOwnCopyStepsAside) {
    ShellGame g(shell_fixtures());
    g.load(6);
    g.frames(1);
    g.obj("Bg_Sound").sound()->play();
    g.run(1);
    // The handle identifies the object itself, so comparing it later tells the carried tune from a
    // new object with the same name.
    tinsel::ObjectHandle first = g.obj("Bg_Sound").handle();
    g.load(7);
    g.frames(1);
    EXPECT_EQ(count_named(g.game->scene(), "Bg_Sound"), 1);
    EXPECT_EQ(g.game->scene().find("Bg_Sound")->handle(), first);
    EXPECT_TRUE(g.obj("Bg_Sound").sound()->is_playing());
    EXPECT_GT(g.obj("Bg_Sound").sound()->position, 1.0) << "the tune was not restarted";
    // And on through a scene with no copy of its own, and back.
    g.load(0);
    g.load(6);
    g.frames(1);
    EXPECT_EQ(count_named(g.game->scene(), "Bg_Sound"), 1);
    EXPECT_EQ(g.game->scene().find("Bg_Sound")->handle(), first);
}

TEST(BgSoundScript, RealMenusKeepOneTuneFromTheMainMenuThroughTheHubAndTheMakingRoad) {
    ShellGame g(real_content());
    g.load(1);
    g.run(1);
    ASSERT_TRUE(g.obj("Bg_Sound").sound()->is_playing());
    tinsel::ObjectHandle tune = g.obj("Bg_Sound").handle();
    g.tap("Play_Button");
    g.frames(1);
    ASSERT_EQ(g.scene(), 7);
    EXPECT_EQ(count_named(g.game->scene(), "Bg_Sound"), 1);
    EXPECT_EQ(g.obj("Bg_Sound").handle(), tune);
    EXPECT_GT(g.obj("Bg_Sound").sound()->position, 0.9);
    g.tap("Making_Button");
    g.run(5);
    ASSERT_EQ(g.scene(), 10);
    EXPECT_EQ(g.obj("Bg_Sound").handle(), tune);
    // One second in the menu and five here make about 6; a tune restarted on the way in could not
    // have got past 5.5.
    EXPECT_GT(g.obj("Bg_Sound").sound()->position, 5.5) << "the making road keeps the tune going";
}

TEST(BgSoundScript, EachFamilyHasItsTuneAndItPlaysOnWithinTheFamily) {
    ShellGame g(real_content());
    g.load(1);
    g.run(1);
    tinsel::SceneObject& tune = g.obj("Bg_Sound");
    const tinsel::ObjectHandle carried = tune.handle();
    ASSERT_TRUE(tune.sound()->is_playing());
    EXPECT_EQ(tune.sound()->clip, "Bg_Sound");
    struct Step {
        const char* scene;
        const char* clip;
        // True where the clip differs from the one before. MainMenu comes after a kitchen and
        // keeps the kitchen tune, so it is no restart.
        bool restarted;
    } road[] = {{"Burger", "Bg_Sound_Kitchen", true},  {"FishKitchen", "Bg_Sound_Kitchen", false},
                {"MainMenu", "Bg_Sound_Kitchen", false}, {"Spa", "Bg_Sound_Makeover", true},
                {"NailSalon", "Bg_Sound_Makeover", false}, {"Selection", "Bg_Sound", true}};
    for (const Step& step : road) {
        SCOPED_TRACE(step.scene);
        g.game->scenes().load(step.scene);
        g.frames(2);
        tinsel::SceneObject& now = g.obj("Bg_Sound");
        EXPECT_EQ(now.handle(), carried);
        EXPECT_EQ(now.sound()->clip, step.clip);
        EXPECT_TRUE(now.sound()->is_playing());
        if (step.restarted) EXPECT_LT(now.sound()->position, 0.1);
        else EXPECT_GT(now.sound()->position, 1.0) << "the family's tune was restarted";
        // Lets the next step tell the two outcomes apart: a tune that carries on is past 1.0 s, a
        // restarted one is still under 0.1 s.
        g.run(1);
    }
}

}  // namespace
