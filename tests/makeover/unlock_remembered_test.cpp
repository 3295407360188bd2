/*
 * Runs the app twice as a separate process on one data directory, to show that an unlock is saved
 * to disk and not just held in memory. The first run plays the makeover chain script, and the
 * second plays a short script written here that checks what was kept.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "../app/run_tinsel.h"

namespace fs = std::filesystem;
using tinsel_test::run_binary;

namespace {

// The whole makeover chain buys the berry blush with a watched video and refuses the ice
// lenses; the next run of the app finds the blush still open and the lenses still locked.
TEST(MakeoverUnlocks, AnItemBoughtWithAVideoIsStillOpenInTheNextRun) {
    // The process id keeps test runs going on at the same time out of each other's data.
    fs::path dir = fs::temp_directory_path() / ("tinsel-makeover-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the app reads it.
    std::ofstream(dir / "second.play") << "load Makeup\n"
                                          "expect setting Blushon_Containerberry == 1\n"
                                          "expect Blushon_Container/berry.enabled == true\n"
                                          "expect Lens_Container/ice.enabled == false\n"
                                          "tap Blushon_Button\n"
                                          "wait 1.6\n"
                                          "expect Blushon_Container/berry.active == true\n"
                                          "expect Blushon_Container/berry/Lock.active == false\n"
                                          "tap Blushon_Container/berry\n"
                                          "expect ads.rewarded == 0\n"
                                          "expect Character_Blushon.sprite == blush-on-berry\n"
                                          "expect state blushon_name == blush-on-berry\n"
                                          "expect log.errors == 0\n";
    std::string out;
    fs::path chain = fs::path(TINSEL_SOURCE_DIR) / "tests/play/makeover_chain.play";
    ASSERT_EQ(run_binary(chain, dir / "data", out), 0) << out;
    // The leading space matters: without it "10 failed" would match too.
    EXPECT_NE(out.find(" 0 failed"), std::string::npos) << out;
    EXPECT_EQ(run_binary(dir / "second.play", dir / "data", out), 0) << out;
    // Nine is the number of expect lines in the script above, so the two must change together.
    EXPECT_NE(out.find("9 passed, 0 failed"), std::string::npos) << out;
    fs::remove_all(dir);
}

}  // namespace
