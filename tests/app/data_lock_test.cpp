// Two runs of the app on one data folder: the second is refused, plainly, while the first plays.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/sdl/data_lock.h"
#include "run_tinsel.h"

namespace fs = std::filesystem;
using tinsel_test::CliRun;

namespace {

bool has(const CliRun& r, const std::string& text) { return r.out.find(text) != std::string::npos; }

}  // namespace

TEST(DataDirLock, ASecondRunOnADataDirInUseIsRefusedNamingTheOneHoldingIt) {
    const fs::path home = fs::temp_directory_path() / ("tinsel_lock_" + std::to_string(getpid()));
    fs::remove_all(home);
    fs::create_directories(home);
    const fs::path script = home / "coins.play";
    std::ofstream(script) << "start\nset coin 5\nwait 0.1\n";
    const std::string play = "play " + script.string() + " --data-dir " + (home / "data").string();

    // The holder is a real second process: a child that takes the folder's lock and waits.
    int ready[2], release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        std::string why;
        auto lock = tinsel::DataDirLock::take(home / "data", why);
        char c = lock ? 1 : 0;
        if (write(ready[1], &c, 1) != 1) _exit(3);
        if (read(release[0], &c, 1) < 0) _exit(4);
        _exit(0);
    }
    char got = 0;
    ASSERT_EQ(read(ready[0], &got, 1), 1);
    ASSERT_EQ(got, 1);

    CliRun refused = tinsel_test::tinsel(play);
    EXPECT_EQ(refused.rc, 1) << refused.out;
    EXPECT_TRUE(has(refused, "is in use by another Tinsel (process " + std::to_string(holder) + ")")) << refused.out;
    EXPECT_FALSE(fs::exists(home / "data" / "settings.db")) << "the refused run touched the settings";

    // Nor may progress be forgotten or the language changed under it.
    std::ofstream(home / "data" / "settings.db") << "";
    CliRun reset = tinsel_test::tinsel("--reset --data-dir " + (home / "data").string(), "", "/dev/null");
    EXPECT_EQ(reset.rc, 1) << reset.out;
    EXPECT_TRUE(has(reset, "is in use by another Tinsel")) << reset.out;
    EXPECT_TRUE(fs::exists(home / "data" / "settings.db"));
    fs::remove(home / "data" / "settings.db");
    CliRun lang = tinsel_test::tinsel("lang de --data-dir " + (home / "data").string());
    EXPECT_EQ(lang.rc, 1) << lang.out;
    EXPECT_TRUE(has(lang, "is in use by another Tinsel")) << lang.out;

    ASSERT_EQ(write(release[1], "x", 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(holder, &status, 0), holder);
    CliRun after = tinsel_test::tinsel(play);
    EXPECT_EQ(after.rc, 0) << after.out;
    EXPECT_TRUE(fs::exists(home / "data" / "settings.db"));
    fs::remove_all(home);
}

// A data folder where no lock can be made (here: one that cannot be created) is no reason not to
// play: the run goes on and the settings store keeps what it can in memory.
TEST(DataDirLock, AFolderWhereNoLockCanBeMadeStillPlays) {
    const fs::path script = fs::temp_directory_path() / ("tinsel_nolock_" + std::to_string(getpid()) + ".play");
    std::ofstream(script) << "start\nset coin 5\nwait 0.1\nexpect setting coin == 5\n";
    CliRun r = tinsel_test::tinsel("play " + script.string() + " --data-dir /proc/no_such_place/x");
    EXPECT_EQ(r.rc, 0) << r.out;
    fs::remove(script);
}
