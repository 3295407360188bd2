/*
 * Plays two scripts through the app binary against one shared data directory, so the consent
 * tapped in the first run has to reach the second through what was saved there.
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

TEST(Consent, AskedOnTheFirstRunOnlyAndRememberedByTheNextRunOfTheApp) {
    fs::path dir = fs::temp_directory_path() / ("tinsel-consent-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    // The temporary stream closes at the end of the statement, so the script is complete on disk
    // before run_binary is given it.
    std::ofstream(dir / "first.play") << "start\n"
                                         "expect Consent.active == true\n"
                                         "wait 3\n"
                                         "expect scene == 0\n"
                                         "tap @GiveConsent\n"
                                         "expect setting consent == 1\n"
                                         "wait 2.6\n"
                                         "expect scene == 1\n";
    // The waits bracket the scene change: still scene 0 after 2.4 s, scene 1 by 2.4 + 0.2 = 2.6 s,
    // this time without a tap.
    std::ofstream(dir / "second.play") << "start\n"
                                          "expect Consent.active == false\n"
                                          "expect setting consent == 1\n"
                                          "wait 2.4\n"
                                          "expect scene == 0\n"
                                          "wait 0.2\n"
                                          "expect scene == 1\n"
                                          "expect ads.init == 1\n";
    std::string out;
    EXPECT_EQ(run_binary(dir / "first.play", dir / "data", out), 0) << out;
    // Matching the count as well as the exit code catches a script that stopped early: first.play
    // holds four expect lines.
    EXPECT_NE(out.find("4 passed, 0 failed"), std::string::npos) << out;
    EXPECT_EQ(run_binary(dir / "second.play", dir / "data", out), 0) << out;
    EXPECT_NE(out.find("5 passed, 0 failed"), std::string::npos) << out;
    fs::remove_all(dir);
}

}  // namespace
