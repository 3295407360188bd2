// A scene's pause: the level holds (waits, repeating calls, tweens, updates, presses, sounds,
// its clock) while the subtree marked to run while paused goes on; a scene change ends it.
#include <gtest/gtest.h>

#include "../runtime_fixture.h"
#include "platform/content/scene_reader.h"

using namespace tinsel;
using namespace tinsel::testing;

namespace {

// Records when its wait ends, how often its repeating call and update ran, and its presses.
class Ticker : public Behaviour {
public:
    std::uint64_t woke_at = 0;
    int repeats = 0, updates = 0, downs = 0, starts = 0;
    double wait_for = 3;
    void start() override {
        ++starts;
        start_script(sleeper());
        invoke_repeating("tick", 0.5, 0.5, [this] { ++repeats; });
    }
    void update() override { ++updates; }
    void on_pointer_down(const PointerEvent&) override { ++downs; }
    StepScript sleeper() {
        co_await wait(wait_for);
        woke_at = game().frame();
    }
};

class PauseTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene_ = &fresh_scene(game);
        scene_->create("Main Camera").add_camera();
        level_ = &scene_->create("Level");
        level_->add_sprite().order = 1;
        level_->add_hitbox().size = {2, 2};
        level_ticker_ = &level_->add_behaviour<Ticker>();
        SceneObject& canvas = scene_->create("Canvas");
        canvas.add_canvas();
        level_button_ = &button(canvas, "LevelButton", {-300, 0}, level_clicks_);
        panel_ = &scene_->create("Panel", &canvas);
        panel_->set_runs_while_paused(true);
        panel_button_ = &button(*panel_, "PanelButton", {300, 0}, panel_clicks_);
        panel_ticker_ = &panel_button_->add_behaviour<Ticker>();
    }
    SceneObject& button(SceneObject& parent, const std::string& name, Vec2 at, int& clicks) {
        SceneObject& b = scene_->create(name, &parent);
        b.set_local_position(at);
        b.add_image().size = {100, 100};
        b.add_button().listeners.push_back([&clicks] { ++clicks; });
        return b;
    }
    void tap_overlay(Vec2 at) {
        const Vec2 s = game.input().overlay_to_screen(at);
        game.input().push(Input::Kind::Down, s);
        game.input().push(Input::Kind::Up, s);
        run_frames(game, 1);
    }
    void tap_world(Vec2 at) {
        const Vec2 s = game.input().world_to_screen(at, *scene_);
        game.input().push(Input::Kind::Down, s);
        game.input().push(Input::Kind::Up, s);
        run_frames(game, 1);
    }

    Game game{fixture_config()};
    Scene* scene_ = nullptr;
    SceneObject *level_ = nullptr, *level_button_ = nullptr, *panel_ = nullptr, *panel_button_ = nullptr;
    Ticker *level_ticker_ = nullptr, *panel_ticker_ = nullptr;
    int level_clicks_ = 0, panel_clicks_ = 0;
};

}  // namespace

TEST_F(PauseTest, AWaitSpanningAPauseEndsWithExactlyItsRemainingTime) {
    run_frames(game, 1);  // start: the 3 s wait begins this frame
    const std::uint64_t began = game.frame();
    run_frames(game, 60);  // 1 s of it
    scene_->pause();
    scene_->pause();  // twice is one pause
    run_frames(game, 600);
    EXPECT_EQ(level_ticker_->woke_at, 0u);
    scene_->resume();
    scene_->resume();
    run_frames(game, 119);
    EXPECT_EQ(level_ticker_->woke_at, 0u) << "woke before its last 2 s had passed";
    run_frames(game, 1);
    EXPECT_EQ(level_ticker_->woke_at, began + 180 + 600);
    // The panel's own wait was never held.
    EXPECT_EQ(panel_ticker_->woke_at, began + 180);
    EXPECT_NEAR(scene_->time(), (180 + 1) * frame_dt, 1e-9);
}

TEST_F(PauseTest, TweensRepeatingCallsAndUpdatesHoldWhileThePanelGoesOn) {
    run_frames(game, 1);
    scene_->tweens().move_local_x(*level_, 10, 1).ease(Ease::Linear);
    scene_->tweens().move_local_x(*panel_button_, 900, 1).ease(Ease::Linear);
    run_frames(game, 30);
    const double x = level_->local_position().x;
    const int repeats = level_ticker_->repeats, updates = level_ticker_->updates;
    const int panel_updates = panel_ticker_->updates, panel_repeats = panel_ticker_->repeats;
    EXPECT_NEAR(x, 5, 0.2);
    scene_->pause();
    run_frames(game, 120);
    EXPECT_EQ(level_->local_position().x, x);
    EXPECT_EQ(level_ticker_->repeats, repeats);
    EXPECT_EQ(level_ticker_->updates, updates);
    EXPECT_TRUE(scene_->tweens().is_tweening(*level_));
    EXPECT_EQ(panel_ticker_->updates, panel_updates + 120);
    EXPECT_EQ(panel_ticker_->repeats, panel_repeats + 4);
    EXPECT_NEAR(panel_button_->local_position().x, 900, 1e-9);  // finished during the pause
    scene_->resume();
    run_frames(game, 29);
    EXPECT_LT(level_->local_position().x, 10);
    run_frames(game, 1);
    EXPECT_NEAR(level_->local_position().x, 10, 1e-9);
    EXPECT_FALSE(scene_->tweens().is_tweening(*level_));
    EXPECT_EQ(level_ticker_->updates, updates + 30);
}

TEST_F(PauseTest, PressesReachOnlyWhatRunsWhilePaused) {
    run_frames(game, 1);
    scene_->pause();
    tap_overlay({-300, 0});
    tap_world({0, 0});
    EXPECT_EQ(level_clicks_, 0);
    EXPECT_EQ(level_ticker_->downs, 0);
    EXPECT_FALSE(game.input().target_at(*scene_, game.input().overlay_to_screen({-300, 0})));
    tap_overlay({300, 0});
    EXPECT_EQ(panel_clicks_, 1);
    EXPECT_EQ(panel_ticker_->downs, 1);
    scene_->resume();
    tap_overlay({-300, 0});
    tap_world({0, 0});
    EXPECT_EQ(level_clicks_, 1);
    EXPECT_EQ(level_ticker_->downs, 1);
}

TEST_F(PauseTest, APausedLevelHoldsItsSoundsButNotTheTuneOrANewClick) {
    auto sound = [&](const std::string& name, bool music) -> Sound& {
        Sound& s = scene_->create(name, level_).add_sound();
        s.duration = 1;
        s.music = music;
        s.loop = music;
        return s;
    };
    Sound& sizzle = sound("Sizzle", false);
    Sound& tune = sound("Tune", true);
    Sound& click = sound("Click", false);
    run_frames(game, 1);
    sizzle.play();
    tune.play();
    run_frames(game, 30);
    const double at = sizzle.position;
    scene_->pause();
    click.play();  // a button's click during the pause is heard
    run_frames(game, 120);
    EXPECT_TRUE(sizzle.playing);
    EXPECT_TRUE(sizzle.held);
    EXPECT_EQ(sizzle.position, at);
    EXPECT_FALSE(click.playing) << "the click was held";
    EXPECT_GT(tune.position, 2);
    scene_->resume();
    run_frames(game, 1);
    EXPECT_FALSE(sizzle.held);
    EXPECT_NEAR(sizzle.position, at + frame_dt, 1e-9);
}

TEST_F(PauseTest, ASceneChangeWhilePausedLeavesNothingPaused) {
    run_frames(game, 1);
    SceneObject& carried = scene_->create("Carried");
    carried.set_survives(true);
    Sound& hum = carried.add_sound();
    hum.duration = 10;
    hum.play();
    run_frames(game, 1);
    scene_->pause();
    run_frames(game, 1);
    ASSERT_TRUE(hum.held);
    Scene& next = fresh_scene(game, "Next");
    SceneObject& o = next.create("Level");
    Ticker& t = o.add_behaviour<Ticker>();
    t.wait_for = 0.5;
    run_frames(game, 31);
    EXPECT_FALSE(next.paused());
    EXPECT_FALSE(hum.held);
    EXPECT_EQ(t.starts, 1);
    EXPECT_GT(t.woke_at, 0u);
    EXPECT_EQ(t.updates, 31);  // every frame, from its first
}

TEST_F(PauseTest, ABehaviourAddedToTheLevelDuringAPauseStartsWhenItEnds) {
    run_frames(game, 1);
    scene_->pause();
    Ticker& late = level_->add_behaviour<Ticker>();
    Ticker& panel_late = panel_->add_behaviour<Ticker>();
    run_frames(game, 10);
    EXPECT_EQ(late.starts, 0);
    EXPECT_EQ(panel_late.starts, 1);
    scene_->resume();
    run_frames(game, 1);
    EXPECT_EQ(late.starts, 1);
}

TEST(PauseReader, TheSceneFileMarksWhatRunsWhilePaused) {
    Game game{fixture_config()};
    std::string error;
    const auto file = nlohmann::json::parse(R"({"objects": [{"name": "Panel", "runs_while_paused": true,
        "children": [{"name": "Resume"}]}, {"name": "Level"}]})");
    auto scene = build_scene(game, game.content(), file, "Coded", -1, &error);
    ASSERT_TRUE(scene) << error;
    EXPECT_TRUE(Scene::runs_while_paused(*scene->find("Resume")));
    EXPECT_FALSE(Scene::runs_while_paused(*scene->find("Level")));
}
