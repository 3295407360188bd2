/*
 * Steps Animation_Script through its pimple pictures in a fixture scene and checks its timing, its
 * latch and its counter. startanimation shows a frame at once and sets the latch; until stopanim
 * clears it, a further start has no effect. The counter belongs to the behaviour and not to the
 * object, so the order of calls decides which frame the next object begins with.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/game/game.h"
#include "shell/Animation_Script.h"

using namespace tinsel;

namespace {
struct Pimples {
    Game game{[] {
        GameConfig c;
        c.content_dir = std::filesystem::path(TINSEL_SOURCE_DIR) / "tests/fixtures/makeover";
        c.fresh = c.strict = c.quiet = true;
        return c;
    }()};
    Animation_Script* anim = nullptr;

    Pimples() {
        game.scenes().load(0);
        game.tick(1.0 / 60);
        anim = game.scene().find_behaviour<Animation_Script>();
    }
    void seconds(double s) {
        // Rounds to whole ticks, so 0.45 s is 27; without the added 0.5 a product just below a
        // whole number would lose a tick.
        for (int i = 0, n = static_cast<int>(s * 60 + 0.5); i < n; ++i) game.tick(1.0 / 60);
    }
    SceneObject& obj(const char* name) { return *game.scene().find(name); }
    std::string shows(const char* name) { return obj(name).sprite()->sprite_name(); }
};
}  // namespace

TEST(AnimationScript, StepsFiveFramesHalfASecondApartThenStaysLatchedUntilStopped) {
    Pimples p;
    ASSERT_NE(p.anim, nullptr);
    p.anim->startanimation(p.obj("A"));
    EXPECT_EQ(p.shows("A"), "Pimple-2");  // the first frame at once
    EXPECT_TRUE(p.anim->helper);
    p.seconds(0.45);
    EXPECT_EQ(p.shows("A"), "Pimple-2");
    p.seconds(0.1);
    EXPECT_EQ(p.shows("A"), "Pimple-3");
    // Now at 2.05 s: frames came at 0, 0.5, 1, 1.5 and 2 s, from Pimple-2 to Pimple-6.
    p.seconds(1.5);
    EXPECT_EQ(p.shows("A"), "Pimple-6");
    p.seconds(0.5);
    // Five frames shown: the stepping ends by itself, still latched, counter back at the start.
    EXPECT_EQ(p.anim->counter, 0);
    EXPECT_TRUE(p.anim->helper);
    EXPECT_TRUE(p.anim->helper2);

    p.anim->startanimation(p.obj("B"));
    p.seconds(1);
    EXPECT_EQ(p.shows("B"), "Pimple-1") << "latched: a new stepping waits for stopanim";

    p.anim->stopanim();
    p.anim->startanimation(p.obj("B"));
    EXPECT_EQ(p.shows("B"), "Pimple-2") << "after five frames the next stepping starts at the first";
    EXPECT_EQ(p.game.log().error_count(), 0u);
}

TEST(AnimationScript, LeavesAnObjectThatAlreadyShowsTheLastFrame) {
    Pimples p;
    p.anim->startanimation(p.obj("Done"));
    p.seconds(1);
    EXPECT_EQ(p.shows("Done"), "Pimple-6");
    // The latch is set even though no frame was stepped, so stopanim is needed here too.
    EXPECT_TRUE(p.anim->helper);
    EXPECT_EQ(p.anim->counter, 0);
}

TEST(AnimationScript, StopShowsNoFurtherFrameAndKeepsTheSharedCounter) {
    Pimples p;
    p.anim->startanimation(p.obj("A"));
    p.seconds(0.55);  // second frame showing
    p.seconds(0.2);
    p.anim->stopanim();
    EXPECT_FALSE(p.anim->helper);
    p.seconds(1.5);
    EXPECT_EQ(p.shows("A"), "Pimple-3");
    // Pimple-2 and Pimple-3 were shown before the stop at 0.75 s, hence 2.
    EXPECT_EQ(p.anim->counter, 2);

    // One counter for the behaviour: the next object carries on from the third frame.
    p.anim->startanimation(p.obj("B"));
    EXPECT_EQ(p.shows("B"), "Pimple-4");
}
