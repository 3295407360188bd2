// The command line as a user meets it: version, usage errors, files that are not scripts, and
// headless runs that leave the player's saved progress alone.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "run_tinsel.h"

namespace fs = std::filesystem;
using tinsel_test::CliRun;
using tinsel_test::tinsel;

namespace {

bool has(const CliRun& r, const std::string& text) { return r.out.find(text) != std::string::npos; }

fs::path temp_dir(const std::string& name) {
    fs::path d = fs::temp_directory_path() / ("tinsel_cli_" + name + "_" + std::to_string(getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

}  // namespace

TEST(CommandLine, VersionIsTheProjectVersion) {
    CliRun r = tinsel("--version");
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(r.out, "tinsel " TINSEL_VERSION "\n");
}

TEST(CommandLine, UsageErrorsSayWhatIsWrongShowTheUsageLineAndExitTwo) {
    const std::pair<const char*, const char*> cases[] = {
        {"--bogus", "Usage: tinsel [OPTIONS] [SUBCOMMAND]"},
        {"play", "tinsel: FILE is required\nUsage: tinsel play [OPTIONS] FILE\n"},
        {"shot 0", "Usage: tinsel shot [OPTIONS] SCENE SECONDS OUT"},
        {"play - --seed soon", "Usage: tinsel play"},
        {"play tests/play", "tinsel: tests/play is a folder; give one .play file (or - for standard input)\n"},
        {"play no_such.play", "tinsel: no such file: no_such.play\nUsage: tinsel play"},
        {"check --content tests/play", "tinsel: no game content in tests/play"},
    };
    for (auto& [args, message] : cases) {
        CliRun r = tinsel(args);
        EXPECT_EQ(r.rc, 2) << args << "\n" << r.out;
        EXPECT_TRUE(has(r, message)) << args << "\n" << r.out;
    }
}

TEST(CommandLine, HeadlessRunsLeaveSavedProgressAloneUnlessGivenADataDir) {
    const fs::path home = temp_dir("home");
    const fs::path script = home / "consent.play";
    std::ofstream(script) << "start\nset consent 1\nwait 0.1\n";
    const std::string env = "HOME=" + home.string() + " XDG_DATA_HOME=" + (home / "data").string();
    EXPECT_EQ(tinsel("play " + script.string() + " --seed 7", env).rc, 0);
    EXPECT_EQ(tinsel("shot 0 0.1 " + (home / "splash.png").string(), env).rc, 0);
    EXPECT_EQ(tinsel("bench", env).rc, 0);
    EXPECT_FALSE(fs::exists(home / "data" / "tinsel")) << "no settings.db in the default data dir";
    EXPECT_FALSE(fs::exists(home / ".local")) << "nor in the fallback";

    const fs::path given = home / "given";
    EXPECT_EQ(tinsel("play " + script.string() + " --seed 7 --data-dir " + given.string(), env).rc, 0);
    EXPECT_TRUE(fs::exists(given / "settings.db"));
    fs::remove_all(home);
}

// The figures line counts the frames the script ran: one to start, 60 for "wait 1".
TEST(CommandLine, PlayStatsCountTheFramesRun) {
    const fs::path home = temp_dir("stats");
    const fs::path script = home / "wait.play";
    std::ofstream(script) << "start\nwait 1\n";
    CliRun r = tinsel("play " + script.string() + " --seed 7 --stats");
    EXPECT_EQ(r.rc, 0) << r.out;
    EXPECT_TRUE(has(r, "stats: 61 frames (")) << r.out;
    EXPECT_TRUE(has(r, "x real time")) << r.out;
    CliRun plain = tinsel("play " + script.string() + " --seed 7");
    EXPECT_FALSE(has(plain, "stats:")) << plain.out;
}

TEST(CommandLine, StartChoosesWhereTheAppStartsAndRefusesAnUnknownOrSetUpSceneInOneLine) {
    const fs::path dir = temp_dir("start");
    const fs::path script = dir / "where.play";
    std::ofstream(script) << "start\nprint scene.name\n";
    // A name or a table index, before or after the subcommand; the demo starts there too.
    const std::pair<std::string, const char*> starts[] = {
        {"--start KitchenSplash play " + script.string(), "scene.name = KitchenSplash\n"},
        {"play " + script.string() + " --start 7", "scene.name = Selection\n"},
        {"play " + script.string(), "scene.name = Splash\n"},
        {"--start MainMenu demo --once burger", "burger         finished"},
    };
    for (auto& [args, answer] : starts) {
        CliRun r = tinsel(args);
        EXPECT_EQ(r.rc, 0) << args << "\n" << r.out;
        EXPECT_TRUE(has(r, answer)) << args << "\n" << r.out;
    }
    const std::pair<std::string, const char*> unknown[] = {
        {"--start Nowhere", "tinsel: --start Nowhere: no scene \"Nowhere\" (no file scenes/Nowhere.json)\n"},
        {"--start 99 play " + script.string(), "tinsel: --start 99: no scene at index 99 (the scene table has 17)\n"},
        {"--start ../content/scenes/Spa demo --once", "tinsel: --start ../content/scenes/Spa: no scene"},
        {"--start 1 check", "tinsel: --start chooses where the app starts"},
        // A loading screen started by itself would have nowhere to go.
        {"--start 2 play " + script.string(), "tinsel: --start 2: \"Christmas_Loading\" is only entered from \"Selection\""},
        {"--start BurgerLoading", "tinsel: --start BurgerLoading: \"BurgerLoading\" is only entered from"},
    };
    for (auto& [args, message] : unknown) {
        CliRun r = tinsel(args);
        EXPECT_EQ(r.rc, 2) << args << "\n" << r.out;
        EXPECT_TRUE(r.out.starts_with(message)) << args << "\n" << r.out;
    }
    const std::string said = tinsel("--start Nowhere").out;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    fs::remove_all(dir);
}

TEST(CommandLine, APictureWrittenToAFullDiskFailsSayingSo) {
    CliRun shot = tinsel("shot 0 0.1 /dev/full");
    EXPECT_EQ(shot.rc, 1) << shot.out;
    EXPECT_TRUE(has(shot, "shot failed: cannot write /dev/full: No space left on device")) << shot.out;
    const fs::path home = temp_dir("full");
    std::ofstream(home / "shot.play") << "start\nscreenshot /dev/full\n";
    CliRun play = tinsel("play " + (home / "shot.play").string());
    EXPECT_EQ(play.rc, 1) << play.out;
    EXPECT_TRUE(has(play, "screenshot failed: cannot write /dev/full: No space left on device")) << play.out;
    fs::remove_all(home);
}
