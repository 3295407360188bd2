// The order of the phases of one frame, as Game::tick declares it.
#include <gtest/gtest.h>

#include <sstream>

#include "../runtime_fixture.h"
#include "platform/content/registry.h"

using namespace tinsel;
using namespace tinsel::testing;

namespace {
// Notes the phase of the frame in which each of its hooks runs ("2:pointer").
std::vector<std::string> phases;
void note_phase(const std::string& phase) { phases.push_back(std::to_string(Game::current().frame()) + ":" + phase); }

class OrderProbe : public Behaviour {
public:
    void awake() override { note_phase("load"); }
    void start() override {
        note_phase("start");
        start_script(script());
        // Due in frame 2 (its delay ends between the first and second frames).
        tweens().move_x(object(), 1, 0).delay(1.5 / 60).on_complete([this] {
            note_phase("tweens");
            object().sound()->play();
        });
    }
    void update() override {
        if (game().frame() == 1) find("Other").hitbox()->enabled = true;  // overlaps from frame 2
        else note_phase("update");
    }
    void on_overlap_begin(HitBox&, SceneObject&) override { note_phase("overlaps"); }
    void on_pointer_down(const PointerEvent&) override { note_phase("pointer"); }
    StepScript script() {
        co_await next_frame();
        note_phase("scripts");
        scene().destroy(find("Doomed"));
    }
};

class FreedProbe : public Behaviour {
public:
    ~FreedProbe() override { if (Game::has_current()) note_phase("flush"); }
};
}  // namespace

TINSEL_BEHAVIOUR(OrderProbe, t) {}
TINSEL_BEHAVIOUR(FreedProbe, t) {}

TEST(GameFrame, RunsItsPhasesInTheDeclaredOrder) {
    Game game{fixture_config()};
    phases.clear();
    game.scenes().load("Order");
    run_frames(game, 1);
    EXPECT_EQ(phases, (std::vector<std::string>{"1:load", "1:start"}));
    SceneObject& rec = *game.scene().find("Rec");
    game.input().push(Input::Kind::Down, game.input().world_to_screen(rec.position().xy(), game.scene()));
    phases.clear();
    run_frames(game, 1);

    std::vector<std::string> want;
    std::stringstream order(Game::frame_order);
    for (std::string phase; std::getline(order, phase, ',');)
        if (phase != "load" && phase != "start" && phase != "sounds") want.push_back("2:" + phase);
    EXPECT_EQ(phases, want);
    // The sound started by the tween has already advanced one frame: sounds come after tweens.
    EXPECT_NEAR(rec.sound()->position, frame_dt, 1e-12);
    EXPECT_STREQ(Game::frame_order, "load,start,overlaps,pointer,update,scripts,tweens,sounds,flush");
}
