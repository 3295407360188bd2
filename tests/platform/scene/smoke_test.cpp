/*
 * Feeds a short play script through run_play against the fixture content, then judges the run by
 * its return code and printed summary. The two checks on Box come after the three taps.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "platform/driver/play.h"
#include "probe.h"

using namespace tinsel;

namespace {
GameConfig fixture_config() {
    GameConfig c;
    c.content_dir = std::filesystem::path(TINSEL_SOURCE_DIR) / "tests/fixtures/runtime";
    c.fresh = true;
    c.quiet = true;
    c.strict = true;
    return c;
}
}  // namespace

TEST(PlayDriver, TapsWorldAndOverlayButtonsThroughInput) {
    PlayOptions o;
    o.config = fixture_config();
    std::istringstream in(
        "load 0\n"
        "expect scene == 0\n"
        "expect Spot6.position ~ -1 0.5\n"
        "tap Box\n"
        "tap Ui_Button\n"
        "tap @bump\n"
        "expect Box/Inner.active == false\n"
        "expect Box/#0.local ~ 0.5 0\n"
        "load Second\n"
        "expect scene.name == Second\n");
    std::ostringstream out;
    int rc = run_play(in, out, o);
    EXPECT_EQ(rc, 0) << out.str();
    // The script has five expect lines, and the summary must count just those, not the two loads
    // and three taps.
    EXPECT_NE(out.str().find("5 passed, 0 failed"), std::string::npos) << out.str();
}
