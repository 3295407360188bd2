// A game script that throws, from any hook, is logged with its object and scene and the game
// goes on: the next frames run, other behaviours keep updating, input keeps working.
#include <gtest/gtest.h>

#include "../runtime_fixture.h"
#include "platform/scene/contain.h"
#include "probe.h"

using namespace tinsel;
using namespace tinsel::testing;

// Each hook gets its own game, so its log holds the failures of that hook alone. The scene pairs
// the failing object with a bystander, whose update count shows whether the frames went on.
TEST(Containment, AThrowingHookIsLoggedOnceWithObjectAndSceneAndTheGameGoesOn) {
    const char* hooks[] = {"awake", "start", "update", "on_pointer_down", "on_overlap_begin", "handler",
                           "step script", "tween", "repeating"};
    for (const char* hook : hooks) {
        SCOPED_TRACE(hook);
        Game game(fixture_config());
        Scene& scene = fresh_scene(game, "Trap");
        scene.create("Main Camera").add_camera();
        SceneObject& bystander = scene.create("Bystander");
        Probe& probe = bystander.add_behaviour<Probe>();
        SceneObject& box = scene.create("Box");
        box.add_hitbox().size = {1, 1};
        Thrower& thrower = box.add_behaviour<Thrower>(hook);
        SceneObject& touching = scene.create("Touching");  // overlaps the box, clear of its centre
        // The box spans -0.5 to 0.5 and this one 0.3 to 1.3, so they overlap by 0.2. The press at
        // x = 0 falls outside it and lands on the box alone.
        touching.set_local_position({0.8, 0});
        touching.add_hitbox().size = {1, 1};
        // The click calls "explode" on the box itself, which is how the "handler" case reaches its
        // failure.
        box.add_button().on_click.push_back({"Box", "explode", nlohmann::json::array(), box.handle()});
        run_frames(game, 2);
        Vec2 centre = game.input().world_to_screen({0, 0}, scene);
        for (int i = 0; i < 3; ++i) {  // the button pressed again and again, the hook failing each time
            game.input().push(Input::Kind::Down, centre);
            game.input().push(Input::Kind::Up, centre);
            run_frames(game, 10);
        }
        // Named by the behaviour and its call; a tween's completion belongs to no behaviour.
        const std::string h = hook;
        // For "update" the call is "Thrower.update", while "handler" and "repeating" are reported
        // under the method that ran. The expected text then begins: scene "Trap", object "Box":
        // Thrower.update failed: boom in update.
        const std::string call = h == "handler" ? "Thrower.explode" : h == "repeating" ? "Thrower.tick"
                                 : h == "tween"  ? "tween completion" : "Thrower." + h;
        const std::string expected = "scene \"Trap\", object \"Box\": " + call;
        int reports = 0;
        for (auto& e : game.log().entries()) {
            if (e.level != Log::Level::Error) continue;
            // Finding the text at position 0 means the report has to start with it, though more
            // may follow. An unrelated error fails here too, so nothing else may go wrong
            // unnoticed.
            EXPECT_EQ(e.text.find(expected + " failed: boom in " + hook), 0u) << e.text;
            EXPECT_TRUE(is_failure_report(e.text)) << e.text;
            ++reports;
        }
        EXPECT_EQ(reports, 1) << "a failure repeating every frame is logged once";
        // The test runs 2 + 3 * 10 = 32 frames, so a limit of 30 leaves room for two frames
        // without an update.
        EXPECT_GE(probe.updates, 30) << "the rest of the scene keeps running";
        EXPECT_GE(thrower.updates, 30) << "the failing behaviour itself keeps its other hooks";
    }
}

TEST(Containment, AButtonsOtherHandlersStillRunWhenOneFails) {
    Game game(fixture_config());
    Scene& scene = fresh_scene(game);
    scene.create("Main Camera").add_camera();
    SceneObject& target = scene.create("Game");
    Probe& probe = target.add_behaviour<Probe>();
    // Both behaviours sit on the same object, and the method name decides which one a click
    // reaches: "take" is reported under Thrower and "add" under Probe.
    target.add_behaviour<Thrower>();
    SceneObject& box = scene.create("Btn");
    box.add_hitbox().size = {1, 1};
    auto& on_click = box.add_button().on_click;
    // A wrong kind of argument is refused before any conversion, with what was wrong.
    on_click.push_back({"Game", "take", nlohmann::json::array({"three"}), target.handle()});
    // A whole number by value, but far outside the range of int, so it is refused and never
    // reaches the probe.
    on_click.push_back({"Game", "add", nlohmann::json::array({1e20}), target.handle()});
    on_click.push_back({"Game", "add", nlohmann::json::array({4}), target.handle()});
    fire_button(box);
    // Exactly one amount shows two things: the refused call added nothing, and the last handler
    // still ran after two failures before it.
    EXPECT_EQ(probe.amounts, std::vector<int>{4});
    EXPECT_TRUE(game.log().contains("Thrower.take failed: argument 1 is \"three\", not an integer"));
    EXPECT_TRUE(game.log().contains("Probe.add failed: argument 1 is 1e+20, not an integer"));
}

TEST(Containment, HandlerArgumentsAreCheckedForCountAndKind) {
    using K = ArgKind;
    // The limits are those of a 32-bit int: 2147483647 and -2147483648 fit, and 2147483648 is one
    // too many. A Number accepts the integer 3, but an Integer refuses 1.5, and the text "3" is
    // not converted. Problems number the arguments from 1 and quote the value as JSON, which is
    // why a text appears in quotes.
    struct Case {
        std::vector<K> params;
        const char* args;
        const char* problem;  // "" when they fit
    } cases[] = {
        {{}, "[]", ""},
        {{K::Integer, K::Number, K::Truth, K::Text}, R"([3, 0.5, true, "x"])", ""},
        {{K::Number}, "[3]", ""},
        {{K::Integer}, "[2147483647]", ""},
        {{K::Integer}, "[-2147483648]", ""},
        {{K::Integer}, "[2147483648]", "argument 1 is 2147483648, not an integer"},
        {{K::Integer}, "[1.5]", "argument 1 is 1.5, not an integer"},
        {{K::Integer}, R"(["3"])", "argument 1 is \"3\", not an integer"},
        {{K::Truth}, "[1]", "argument 1 is 1, not true or false"},
        {{K::Text}, "[null]", "argument 1 is null, not a text"},
        {{K::Text}, "[]", "takes 1 argument(s), given 0"},
        {{}, "[1]", "takes 0 argument(s), given 1"},
    };
    for (auto& c : cases)
        EXPECT_EQ(handler_args_problem(c.params, nlohmann::json::parse(c.args)), c.problem) << c.args;
}
