// The monkey: its stored-value rules, and runs over a small content that has a healthy pair of
// scenes, a timer that moves on, a trap, a scene that spends coins it does not have and one
// whose handler throws.
#include <gtest/gtest.h>

#include <sstream>

#include "../runtime_fixture.h"
#include "platform/driver/monkey.h"

using namespace tinsel;
using namespace tinsel::testing;

TEST(Monkey, StoredValueRulesMatchKeyPatternsFirstMatchWins) {
    // Order decides: "level3" fits "*" as well, but "level*" stands earlier, so 40 is accepted.
    // With the catch-all first, both coin = 2147483647 and level3 = 40 would be refused as neither
    // 0 nor 1.
    const std::vector<StoredValueRule> rules{
        {"coin", {}, 0, std::nullopt}, {"level*", {}, 1, 40}, {"*Lock*", {0, 1}, {}, {}}, {"*", {0, 1}, {}, {}}};
    struct Case {
        const char* key;
        long long value;
        const char* problem;  // "" when valid
    } cases[] = {
        {"coin", 0, ""},
        {"coin", 2147483647, ""},
        {"coin", -5, "\"coin\" = -5, must be at least 0 (rule \"coin\")"},
        {"level3", 40, ""},
        {"level3", 41, "\"level3\" = 41, must be at least 1 and at most 40 (rule \"level*\")"},
        {"Grill4Lock-donut", 1, ""},
        {"Grill4Lock-donut", 2, "\"Grill4Lock-donut\" = 2, must be 0 or 1 (rule \"*Lock*\")"},
        {"mascara1", -1, "\"mascara1\" = -1, must be 0 or 1 (rule \"*\")"},
    };
    for (auto& c : cases) EXPECT_EQ(stored_value_problem(rules, c.key, c.value), c.problem) << c.key;
    EXPECT_TRUE(key_matches("*a*b*", "xxaxxbxx"));
    // The only b stands before the a, and with no closing star the match must also end where the
    // text ends.
    EXPECT_FALSE(key_matches("*a*b", "xxbxxa"));
    EXPECT_TRUE(key_matches("", ""));
    // Without a star the whole key has to match, not just its beginning.
    EXPECT_FALSE(key_matches("coin", "coins"));
}

namespace {
struct MonkeyRun {
    int rc;
    std::string out;
};
// Runs the monkey in-process and returns its exit code with its report. The default seed of 5 is
// spelled out in the failure text the broken-scene test looks for, so the two change together.
MonkeyRun monkey(std::vector<std::string> scenes, long long events = 300, std::uint64_t seed = 5) {
    MonkeyOptions o;
    o.config = fixture_config("monkey");
    o.seed = seed;
    o.events = events;
    o.trap_events = 100;
    o.scenes = std::move(scenes);
    std::ostringstream out;
    int rc = run_monkey(o, out);
    return {rc, out.str()};
}
bool has(const MonkeyRun& r, const std::string& text) { return r.out.find(text) != std::string::npos; }
}  // namespace

TEST(Monkey, ScenesWithAWayOutPassAndTheRunIsReproducible) {
    MonkeyRun r = monkey({"Exit", "Room", "Timer"});
    EXPECT_EQ(r.rc, 0) << r.out;
    EXPECT_TRUE(has(r, "Exit: ok")) << r.out;
    EXPECT_TRUE(has(r, "visited Timer Exit")) << "its timer moved it on\n" << r.out;
    EXPECT_TRUE(has(r, "3 scene(s), ")) << r.out;
    EXPECT_TRUE(has(r, " 0 failed")) << r.out;
    // The whole reports are compared, so anything that varies between equal runs, such as a
    // wall-clock duration, must stay out of them.
    EXPECT_EQ(monkey({"Exit", "Room", "Timer"}).out, r.out) << "the same seed plays the same game";
    EXPECT_NE(monkey({"Exit", "Room", "Timer"}, 300, 6).out, r.out) << "another seed plays another";
}

TEST(Monkey, EachBrokenSceneIsAFailureNamingSceneEventAndWhy) {
    struct Case {
        const char* scene;
        const char* why;
    } cases[] = {
        {"Trap", "scene \"Trap\" traps a child: left alone for 20 s it stays, and no enabled control loads a scene (pressed: Bump)"},
        {"Spend", "stored value \"coin\" = -5, must be at least 0 (rule \"coin\")"},
        {"Boom", "error: scene \"Boom\", object \"Game\": Thrower.explode failed: boom in handler"},
    };
    // One run per scene: the failing scene is also the starting one, which is why its name is
    // expected twice in the message.
    for (auto& c : cases) {
        MonkeyRun r = monkey({c.scene});
        EXPECT_EQ(r.rc, 1) << r.out;
        EXPECT_TRUE(has(r, std::string("seed 5, from \"") + c.scene + "\", scene \"" + c.scene + "\", event ")) << r.out;
        EXPECT_TRUE(has(r, c.why)) << r.out;
        EXPECT_TRUE(has(r, std::string(c.scene) + ": FAILED")) << r.out;
    }
}

TEST(Monkey, ARoadIntoASceneNotBuiltYetEndsTheRunWithANote) {
    MonkeyRun r = monkey({"Road"});
    // Reaching a scene without a file stops the run early but still counts as a pass, hence exit
    // code 0 together with the note.
    EXPECT_EQ(r.rc, 0) << r.out;
    EXPECT_TRUE(has(r, "Road: ok, ")) << r.out;
    EXPECT_TRUE(has(r, "; stopped: the road leads to scene \"Unbuilt\", which has no file yet")) << r.out;
}

TEST(Monkey, WithoutScenesItPlaysEveryTableSceneAndAMissingRulesFileStopsIt) {
    // An empty list selects the scene table, which holds 7 scenes in this fixture. Only that count
    // is checked, not the exit code, so 50 events are enough.
    MonkeyRun all = monkey({}, 50);
    EXPECT_TRUE(has(all, "7 scene(s), ")) << all.out;
    MonkeyOptions o;
    o.config = fixture_config("runtime");  // no monkey.json there
    std::ostringstream out;
    // Exit code 2 tells a run that could not start from one in which a scene failed, which gives
    // 1.
    EXPECT_EQ(run_monkey(o, out), 2);
    EXPECT_NE(out.str().find("monkey.json"), std::string::npos) << out.str();
}
