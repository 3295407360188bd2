// Tweens: every property, and the controls (ease, delay, loops, id, on-complete, pause/play/kill).
#include <gtest/gtest.h>

#include "../runtime_fixture.h"

using namespace tinsel;
using namespace tinsel::testing;

namespace {

// The parent sits at (1, 1) and is turned 90 degrees, so a fresh Obj has local position 0 but
// world position (1, 1) and world z angle 90. A tween that mixed up the two spaces would therefore
// miss its expected values.
class TweenTest : public ::testing::Test {
protected:
    // Also called from inside some tests' loops to begin each case with a new scene. Object
    // pointers taken in the previous case must not be used past this point.
    void SetUp() override {
        scene_ = &fresh_scene(game);
        parent_ = &scene_->create("Parent");
        parent_->set_local_position({1, 1, 0});
        parent_->set_local_rotation({0, 0, 90});
        obj_ = &scene_->create("Obj", parent_);
    }
    Tweens& tweens() { return scene_->tweens(); }
    // Counts 60 frames to the second, so 0.25 is 15 frames and 0.5 is 30. Rounding keeps a product
    // a hair below a whole number from losing a frame to truncation.
    void seconds(double s) { run_frames(game, static_cast<int>(std::lround(s * 60))); }

    Game game{fixture_config()};
    Scene* scene_ = nullptr;
    SceneObject* parent_ = nullptr;
    SceneObject* obj_ = nullptr;
};

}  // namespace

TEST_F(TweenTest, EveryPropertyReachesItsTargetThroughTheEase) {
    struct Case {
        const char* what;
        std::function<TweenBuilder(Tweens&, SceneObject&)> start;
        std::function<double(SceneObject&)> read;
        double from, mid, to;  // linear ease: halfway is the mean (jumps add their hop)
    };
    // World tweens show the parent's turn: move_x to -1 shifts the world x by -2, held as +2 on
    // local y, while world y stays 1. Rotating to a world angle of 180 means 180 - 90 = 90
    // locally, halfway 45. In the first jump, y starts and lands at 0 but is 1 halfway, the hop
    // alone.
    const Case cases[] = {
        {"move world x", [](Tweens& t, SceneObject& o) { return t.move(o, {3, 2, 0}, 1); },
         [](SceneObject& o) { return o.position().x; }, 1, 2, 3},
        {"move world y", [](Tweens& t, SceneObject& o) { return t.move(o, {3, 2, 0}, 1); },
         [](SceneObject& o) { return o.position().y; }, 1, 1.5, 2},
        {"move_x", [](Tweens& t, SceneObject& o) { return t.move_x(o, -1, 1); },
         [](SceneObject& o) { return o.position().x; }, 1, 0, -1},
        {"move_x keeps y", [](Tweens& t, SceneObject& o) { return t.move_x(o, -1, 1); },
         [](SceneObject& o) { return o.position().y; }, 1, 1, 1},
        {"move_y", [](Tweens& t, SceneObject& o) { return t.move_y(o, 3, 1); },
         [](SceneObject& o) { return o.position().y; }, 1, 2, 3},
        {"move_local", [](Tweens& t, SceneObject& o) { return t.move_local(o, {2, -2, 0}, 1); },
         [](SceneObject& o) { return o.local_position().y; }, 0, -1, -2},
        {"move_local_x", [](Tweens& t, SceneObject& o) { return t.move_local_x(o, 4, 1); },
         [](SceneObject& o) { return o.local_position().x; }, 0, 2, 4},
        {"move_local_y", [](Tweens& t, SceneObject& o) { return t.move_local_y(o, 4, 1); },
         [](SceneObject& o) { return o.local_position().y; }, 0, 2, 4},
        {"jump_local lands", [](Tweens& t, SceneObject& o) { return t.jump_local(o, {2, 0, 0}, 1, 1, 1); },
         [](SceneObject& o) { return o.local_position().y; }, 0, 1, 0},
        {"jump_local travels", [](Tweens& t, SceneObject& o) { return t.jump_local(o, {2, 0, 0}, 1, 2, 1); },
         [](SceneObject& o) { return o.local_position().x; }, 0, 1, 2},
        {"rotate (world z)", [](Tweens& t, SceneObject& o) { return t.rotate(o, {0, 0, 180}, 1); },
         [](SceneObject& o) { return o.rotation().z; }, 90, 135, 180},
        {"rotate keeps the local", [](Tweens& t, SceneObject& o) { return t.rotate(o, {0, 0, 180}, 1); },
         [](SceneObject& o) { return o.local_rotation().z; }, 0, 45, 90},
        {"rotate_local", [](Tweens& t, SceneObject& o) { return t.rotate_local(o, {0, 180, 0}, 1); },
         [](SceneObject& o) { return o.local_rotation().y; }, 0, 90, 180},
        {"scale uniform", [](Tweens& t, SceneObject& o) { return t.scale(o, 3.0, 1); },
         [](SceneObject& o) { return o.local_scale().y; }, 1, 2, 3},
        {"scale vector", [](Tweens& t, SceneObject& o) { return t.scale(o, Vec3{1, 5, 1}, 1); },
         [](SceneObject& o) { return o.local_scale().y; }, 1, 3, 5},
        {"scale_x", [](Tweens& t, SceneObject& o) { return t.scale_x(o, 0, 1); },
         [](SceneObject& o) { return o.local_scale().x; }, 1, 0.5, 0},
        {"scale_x keeps y", [](Tweens& t, SceneObject& o) { return t.scale_x(o, 0, 1); },
         [](SceneObject& o) { return o.local_scale().y; }, 1, 1, 1},
        {"scale_y", [](Tweens& t, SceneObject& o) { return t.scale_y(o, 2, 1); },
         [](SceneObject& o) { return o.local_scale().y; }, 1, 1.5, 2},
        {"fade sprite", [](Tweens& t, SceneObject& o) { o.add_sprite(); return t.fade(o, 0, 1); },
         [](SceneObject& o) { return o.sprite()->tint.a; }, 1, 0.5, 0},
        {"fade image", [](Tweens& t, SceneObject& o) { o.add_image(); return t.fade(o, 0, 1); },
         [](SceneObject& o) { return o.image()->tint.a; }, 1, 0.5, 0},
        {"fill", [](Tweens& t, SceneObject& o) { o.add_image().fill = 0; return t.fill(o, 1, 1); },
         [](SceneObject& o) { return o.image()->fill; }, 0, 0.5, 1},
        {"zoom", [](Tweens& t, SceneObject& o) { o.add_camera(); return t.zoom(o, 2, 1); },
         [](SceneObject& o) { return o.camera()->zoom; }, 1, 1.5, 2},
    };
    for (const Case& k : cases) {
        SetUp();
        // The builder changes the tween after it was added, which works because nothing is stepped
        // until the next frame.
        k.start(tweens(), *obj_).ease(Ease::Linear);
        EXPECT_NEAR(k.read(*obj_), k.from, 1e-9) << k.what << ": nothing moves before the first frame";
        seconds(0.5);
        EXPECT_NEAR(k.read(*obj_), k.mid, 1e-6) << k.what;
        seconds(0.5);
        EXPECT_NEAR(k.read(*obj_), k.to, 1e-6) << k.what;
        // The tween has to be dropped in the frame in which it lands, not a frame later.
        EXPECT_EQ(tweens().size(), 0u) << k.what;
    }
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    tweens().move_local_x(*obj_, 1, 1);
    seconds(0.5);
    // Out-quad is 1 - (1 - t)^2, so half way in time gives 1 - 0.25 = 0.75 of the distance.
    EXPECT_NEAR(obj_->local_position().x, 0.75, 1e-6);
}

TEST_F(TweenTest, DelayHoldsTheTweenAndTheStartValueIsTakenWhenItStarts) {
    tweens().move_local_x(*obj_, 2, 1).delay(0.5).ease(Ease::Linear);
    seconds(0.25);
    obj_->set_local_position({1, 0, 0});  // moved by someone else before the tween starts
    seconds(0.25);
    EXPECT_NEAR(obj_->local_position().x, 1, 1e-9) << "still waiting";
    seconds(0.5);
    // Half of the tween's own second, counted from the end of the delay: 1 + (2 - 1) / 2 = 1.5,
    // where a start of 0 taken at creation would give 1.
    EXPECT_NEAR(obj_->local_position().x, 1.5, 1e-6) << "from 1, not from 0";
    seconds(0.5);
    EXPECT_NEAR(obj_->local_position().x, 2, 1e-9);
}

TEST_F(TweenTest, LoopsRestartOrRunBackAndCompleteOnce) {
    struct Case {
        Loop type;
        int loops;
        double at_quarter, at_three_quarters, at_end;  // of the whole run (2 cycles of 0.5 s)
        bool completes;
    };
    // At 1 s two cycles are over. A finite restart stays at its end, 1, while the endless one has
    // wrapped to 0 for its next cycle. Yoyo runs back in the second cycle, 0.5 on the way and 0 at
    // the end.
    const Case cases[] = {
        {Loop::Restart, 2, 0.5, 0.5, 1, true},
        {Loop::Yoyo, 2, 0.5, 0.5, 0, true},
        {Loop::Yoyo, 3, 0.5, 0.5, 0, false},  // the third cycle is still on its way out
        {Loop::Restart, -1, 0.5, 0.5, 0, false},
    };
    for (const Case& k : cases) {
        SetUp();
        int done = 0;
        tweens().move_local_x(*obj_, 1, 0.5).ease(Ease::Linear).loops(k.loops, k.type).on_complete([&] { ++done; });
        seconds(0.25);
        EXPECT_NEAR(obj_->local_position().x, k.at_quarter, 1e-6);
        seconds(0.5);
        EXPECT_NEAR(obj_->local_position().x, k.at_three_quarters, 1e-6);
        seconds(0.25);
        EXPECT_NEAR(obj_->local_position().x, k.at_end, 1e-6) << k.loops;
        EXPECT_EQ(done, k.completes ? 1 : 0) << k.loops;
        // Long enough for the third yoyo cycle to end at 1.5 s, so each finite case has completed
        // by now. The endless one is still in the list and has not called back.
        seconds(10);
        EXPECT_EQ(done, k.loops == -1 ? 0 : 1) << "complete once, endless never";
        EXPECT_EQ(tweens().size(), k.loops == -1 ? 1u : 0u);
    }
}

TEST_F(TweenTest, PausePlayKillAndIsTweeningWorkById) {
    int done = 0;
    tweens().move_local_x(*obj_, 1, 1).ease(Ease::Linear).id("h_ind").on_complete([&] { ++done; });
    tweens().scale(*obj_, 2.0, 1).id("other");
    // On its own object, because a jump writes the local position and would disturb the x that
    // h_ind is moving.
    tweens().jump_local(scene_->create("Hopper"), {2, 3, 0}, 1, 1, 0.5).id("hop");
    EXPECT_TRUE(tweens().is_tweening("h_ind"));
    EXPECT_FALSE(tweens().is_tweening("nope"));
    EXPECT_NEAR(tweens().end_value("h_ind")->x, 1, 1e-9);
    EXPECT_FALSE(tweens().end_value("nope"));
    seconds(0.25);
    ASSERT_TRUE(tweens().end_value("hop"));
    EXPECT_NEAR(tweens().end_value("hop")->y, 3, 1e-9) << "mid-jump, where it lands";
    tweens().pause("h_ind");
    // Only h_ind is paused: the tween "other", one second long, and the hop go on and finish in
    // this stretch.
    seconds(1);
    EXPECT_NEAR(obj_->local_position().x, 0.25, 1e-6) << "paused: frozen";
    EXPECT_TRUE(tweens().is_tweening("h_ind")) << "a paused tween still counts";
    tweens().play("h_ind");
    seconds(0.5);
    EXPECT_NEAR(obj_->local_position().x, 0.75, 1e-6) << "resumes where it stopped";
    tweens().kill("h_ind");
    seconds(1);
    EXPECT_NEAR(obj_->local_position().x, 0.75, 1e-6);
    EXPECT_FALSE(tweens().is_tweening("h_ind"));
    EXPECT_FALSE(tweens().end_value("h_ind"));
    EXPECT_EQ(done, 0) << "a killed tween does not complete";
    EXPECT_FALSE(tweens().is_tweening("other")) << "the other one finished on its own";
}

TEST_F(TweenTest, TweenOfADestroyedTargetEndsQuietly) {
    int done = 0;
    tweens().move_x(*obj_, 5, 1).id("gone").on_complete([&] { ++done; });
    seconds(0.25);
    scene_->destroy(*obj_);
    // Runs past the second the tween would have needed, so a completion that fired regardless of
    // the target would show up in done.
    seconds(1);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(tweens().is_tweening("gone"));
    EXPECT_EQ(tweens().size(), 0u);
}

TEST_F(TweenTest, CompletionMayStartTheNextTweenAndKillByTarget) {
    // The callback adds a tween while the tweens are being stepped, so stepping has to cope with
    // new ones arriving during the pass.
    tweens().move_local_x(*obj_, 1, 0.5).on_complete([this] {
        tweens().move_local_y(*obj_, 1, 0.5).ease(Ease::Linear).id("second");
    });
    seconds(0.5);
    EXPECT_TRUE(tweens().is_tweening("second"));
    EXPECT_TRUE(tweens().is_tweening(*obj_));
    seconds(0.25);
    // One frame moves this tween by 1/60 / 0.5, about 0.033, so the tolerance of 0.02 still
    // catches a start that is a whole frame off.
    EXPECT_NEAR(obj_->local_position().y, 0.5, 0.02);
    tweens().kill(*obj_);
    EXPECT_FALSE(tweens().is_tweening(*obj_));
}

TEST_F(TweenTest, ZeroDurationTweenSnapsInTheNextFrame) {
    int done = 0;
    tweens().move_local(*obj_, {3, 4, 0}, 0).on_complete([&] { ++done; });
    run_frames(game, 1);
    // Exact equality: with a zero duration there is no fraction to work out, and the target itself
    // has to be written.
    EXPECT_EQ(obj_->local_position(), (Vec3{3, 4, 0}));
    EXPECT_EQ(done, 1);
}

// A scalar tween writes whatever its object has for that value at the time: a sprite, image,
// label or camera gained or lost mid-tween moves the writes with it.
TEST_F(TweenTest, AScalarTweenFollowsTheComponentsItsObjectHasNow) {
    struct Case {
        const char* what;
        std::function<void(SceneObject&)> before, change;
        std::function<TweenBuilder(Tweens&, SceneObject&)> start;
        std::function<double(SceneObject&)> read;
        double at_half;  // linear from 1: after the change, half way through
    };
    // Each write is the tween's full current value, not a step added to what is there, so the new
    // component shows 0.5 although it missed the first quarter. Fade picks a sprite before an
    // image and an image before a label. Fill and zoom begin from 1 when the object has no image
    // or camera yet, so zoom to 3 is 2 half way.
    const Case cases[] = {
        {"sprite removed: the image's alpha", [](SceneObject& o) { o.add_sprite(); o.add_image(); },
         [](SceneObject& o) { o.remove_sprite(); }, [](Tweens& t, SceneObject& o) { return t.fade(o, 0, 1); },
         [](SceneObject& o) { return o.image()->tint.a; }, 0.5},
        {"image added over a label: the image's alpha", [](SceneObject& o) { o.add_label(); },
         [](SceneObject& o) { o.add_image(); }, [](Tweens& t, SceneObject& o) { return t.fade(o, 0, 1); },
         [](SceneObject& o) { return o.image()->tint.a; }, 0.5},
        {"image added over a sprite: the image's fill", [](SceneObject& o) { o.add_sprite(); },
         [](SceneObject& o) { o.add_image(); }, [](Tweens& t, SceneObject& o) { return t.fill(o, 0, 1); },
         [](SceneObject& o) { return o.image()->fill; }, 0.5},
        {"camera added: its zoom", [](SceneObject&) {}, [](SceneObject& o) { o.add_camera(); },
         [](Tweens& t, SceneObject& o) { return t.zoom(o, 3, 1); }, [](SceneObject& o) { return o.camera()->zoom; }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject& o = scene_->create(c.what);
        c.before(o);
        c.start(tweens(), o).ease(Ease::Linear);
        seconds(0.25);
        c.change(o);
        seconds(0.25);
        EXPECT_NEAR(c.read(o), c.at_half, 1e-6);
        if (o.label()) {
            EXPECT_NEAR(o.label()->color.a, 0.75, 1e-6) << "the label no longer fades";
        }
        // The cases share one scene, and this tween still has half a second to run.
        tweens().kill(o);
    }
}

// The same when an earlier tween's completion makes the change in the frame's own pass.
TEST_F(TweenTest, ACompletionThatChangesALaterTweensObjectTakesEffectAtOnce) {
    SceneObject& other = scene_->create("Other");
    obj_->add_sprite();
    obj_->add_image();
    // Added first, so it is stepped first: its completion removes the sprite before the fade is
    // stepped in that same frame. An image left at 1 would mean that the write went elsewhere.
    tweens().move_x(other, 1, 0.5).on_complete([this] { obj_->remove_sprite(); });
    tweens().fade(*obj_, 0, 1).ease(Ease::Linear);
    seconds(0.5);
    EXPECT_EQ(obj_->sprite(), nullptr);
    EXPECT_NEAR(obj_->image()->tint.a, 0.5, 1e-6) << "written to the image the frame the sprite went";

    tweens().move_x(other, 2, 0.5).on_complete([this] { scene_->destroy(*obj_); });
    // Half of this fade is still to come when the target goes. The query below is by id, as obj_
    // points to freed memory once the frame has ended.
    tweens().fade(*obj_, 1, 1).id("on destroyed");
    seconds(0.5);
    EXPECT_FALSE(tweens().is_tweening("on destroyed")) << "ended the frame its target went";
    EXPECT_EQ(tweens().size(), 0u);
}
