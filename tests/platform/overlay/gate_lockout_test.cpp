// A child tapping at random at the grown-ups' gate, for hours of game time: the lockout and
// the keys dealt afresh for every question keep the page shut.
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <random>

#include "../runtime_fixture.h"
#include "platform/overlay/gate.h"
#include "platform/scene/scene.h"

namespace tinsel {
namespace {

using namespace tinsel::testing;

struct TapperRun {
    double hours = 0;
    long taps = 0, questions = 0, passes = 0;
    double key_share = 0;  // of the frame's area, the keys' (sampled on each question's layout)
};

// Taps 45 times a minute at uniformly random points of the frame while the gate is up, and on
// the page button as soon as it is down, as a determined child would.
TapperRun tap_at_random(double hours, std::uint32_t seed) {
    GameConfig config = fixture_config();
    config.seeded = true;
    config.seed = seed;
    Game game(config);
    game.page_addresses().set("privacy", "https://tinsel.example/privacy");
    Scene& scene = fresh_scene(game, "Taps");
    SceneObject& canvas = scene.create("Canvas");
    canvas.add_canvas();
    SceneObject& ask = scene.create("Ask", &canvas);
    ask.add_button().size = {200, 100};
    ask.button()->listeners.push_back([&] { game.gate().request("privacy"); });
    run_frames(game, 1);

    Input& input = game.input();
    ParentalGate& gate = game.gate();
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> x(0, 1280), y(0, 720);
    const double gap = 60.0 / 45;
    TapperRun run;
    bool was_asking = false;
    long key_points = 0, points = 0;
    while (game.time() < hours * 3600) {
        Vec2 at = input.overlay_to_screen({0, 0});
        if (gate.is_open()) at = {x(rng), y(rng)};
        input.push(Input::Kind::Down, at);
        game.tick(frame_dt);
        input.push(Input::Kind::Up, at);
        game.tick(gap - frame_dt);
        ++run.taps;
        const std::size_t opened = dynamic_cast<RecordingPageOpener&>(game.pages()).opened.size();
        if (gate.asking() && !was_asking) {
            ++run.questions;
            // Where a press would land on this layout, on a coarse grid of the frame.
            if (run.questions <= 50)
                for (double sx = 4; sx < 1280; sx += 8)
                    for (double sy = 4; sy < 720; sy += 8) {
                        SceneObject* hit = input.target_at(game.scene(), {sx, sy}).get();
                        ++points;
                        key_points += hit && hit->name().starts_with("Gate_Key_");
                    }
        }
        was_asking = gate.asking();
        run.passes = static_cast<long>(opened);
    }
    run.hours = hours;
    run.key_share = static_cast<double>(key_points) / static_cast<double>(points);
    EXPECT_EQ(game.log().error_count(), 0);
    return run;
}

TEST(ParentalGateLockout, ARandomTapperPassesFarLessThanOnceInAThousandHours) {
    const TapperRun run = tap_at_random(200, 7);
    EXPECT_EQ(run.passes, 0);
    // A question passes only if three taps in a row each hit the one right key (a miss is a
    // wrong answer): (key share / 10)^3. Times the questions an hour of tapping gets.
    const double per_question = std::pow(run.key_share / 10, 3);
    const double questions_per_hour = static_cast<double>(run.questions) / run.hours;
    const double per_hour = per_question * questions_per_hour;
    EXPECT_GT(run.key_share, 0.05);  // the keys are really there to hit
    EXPECT_LT(questions_per_hour, 60 * 60 / ParentalGate::lockout * ParentalGate::wrong_before_lockout);
    EXPECT_LT(per_hour, 0.001) << questions_per_hour << " questions an hour, each passing one time in "
                               << 1 / per_question;
    std::cout << run.taps << " taps, " << run.questions << " questions in " << run.hours << " h: "
              << questions_per_hour << " an hour; a pass " << per_hour * 100 << " % an hour\n";
}

}  // namespace
}  // namespace tinsel
