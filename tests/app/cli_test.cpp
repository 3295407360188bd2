// The command line as a user meets it: version, usage errors, files that are not scripts, and
// headless runs that leave the player's saved progress alone.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <iterator>
#include <string>
#include <vector>

#include "run_tinsel.h"

namespace fs = std::filesystem;
using tinsel_test::CliRun;
using tinsel_test::tinsel;

namespace {

bool has(const CliRun& r, const std::string& text) { return r.out.find(text) != std::string::npos; }

// Gives a test its own empty folder. The process id keeps test processes running side by side
// apart, and clearing first removes what an earlier run with the same id left behind. The caller
// deletes the folder when done.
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
    // The whole output is compared, so an extra line or a missing newline fails too.
    EXPECT_EQ(r.out, "tinsel " TINSEL_VERSION "\n");
}

// Exit code 2 means the command line itself was wrong; work that was asked for properly but failed
// gives 1, as the later tests show. Where an expected text runs over a newline into "Usage:", it
// also pins that the usage line follows the message directly.
TEST(CommandLine, UsageErrorsSayWhatIsWrongShowTheUsageLineAndExitTwo) {
    const std::pair<const char*, const char*> cases[] = {
        {"--bogus", "Usage: tinsel [OPTIONS] [SUBCOMMAND]"},
        {"play", "tinsel: FILE is required\nUsage: tinsel play [OPTIONS] FILE\n"},
        {"shot 0", "Usage: tinsel shot [OPTIONS] SCENE SECONDS OUT"},
        {"play - --seed soon", "Usage: tinsel play"},
        {"play tests/play", "tinsel: tests/play is a folder; give one .play file (or - for standard input)\n"},
        {"play no_such.play", "tinsel: no such file: no_such.play\nUsage: tinsel play"},
        {"check --content tests/play", "tinsel: no game content in tests/play"},
        {"sound", "tinsel: give NAME and OUT.wav, or --report\nUsage: tinsel sound"},
        {"sound Bg_Sound", "tinsel: give NAME and OUT.wav, or --report"},
        {"sound Bg_Sound --report", "tinsel: --report measures every sound; it takes no NAME"},
    };
    for (auto& [args, message] : cases) {
        CliRun r = tinsel(args);
        EXPECT_EQ(r.rc, 2) << args << "\n" << r.out;
        EXPECT_TRUE(has(r, message)) << args << "\n" << r.out;
    }
}

// Each mistake a person makes on the command line gets its own answer and exit code, before any
// window opens or any frame is drawn.
TEST(CommandLine, MistakesAreAnsweredWithWhatIsWrongAndTheRightExitCode) {
    // The refused shots share this one path, so a single check after the loop covers them
    // together.
    const std::string out = (fs::temp_directory_path() / ("tinsel_cli_mistake_" + std::to_string(getpid()) + ".png")).string();
    // The trailing newline makes this match the complete list: a game added at the end, or one
    // renamed, has to be changed here too.
    const std::string games = "the games are: burger donut fish pizza makeover spa lipstick mascara nails blushon eyeshade\n";
    // Begins with the bracket that closes "(no file scenes/...json" and holds just the start of
    // the scene list, so it is appended straight after the file name in the cases below.
    const std::string scenes = "); the scenes are: Blushon_Making Burger";
    struct Case {
        std::string args;
        int rc;
        std::vector<std::string> said;
    };
    // The numbers sit on the edges of what is accepted: with 17 scenes the indexes run from 0 to
    // 16, so 17 is the first one refused, and 99999999999 is too big for a 32-bit int yet must be
    // echoed unchanged. "nan" needs its own case because it compares false with both ends of a
    // range. /dev/full gives 1 instead of 2, as that command line is valid and the write is what
    // fails.
    const Case cases[] = {
        {"demo Nope", 2, {"tinsel: demo: no game \"Nope\"; " + games}},
        {"demo spa Nope --seed 3", 2, {"no game \"Nope\"; " + games}},
        {"demo --once Nope", 2, {"no game \"Nope\"; " + games}},
        {"timing Nope", 2, {"tinsel: demo: no game \"Nope\"; " + games}},
        {"shot Spa 1e9 " + out, 2, {"tinsel: SECONDS is game time to let pass, from 0 to 3600, not \"1e9\"\n", "Usage: tinsel shot"}},
        {"shot Spa nan " + out, 2, {"not \"nan\"", "Usage: tinsel shot"}},
        {"shot Spa -1 " + out, 2, {"not \"-1\""}},
        {"shot Spa soon " + out, 2, {"not \"soon\""}},
        {"shot 99999999999 1 " + out, 2, {"tinsel: shot 99999999999: no scene at index 99999999999 (the scene table has 17)\n"}},
        {"shot 17 1 " + out, 2, {"no scene at index 17 (the scene table has 17)"}},
        {"shot Christmas_Menu 1 " + out,
         2,
         {"tinsel: shot Christmas_Menu: no scene \"Christmas_Menu\" (no file scenes/Christmas_Menu.json" + scenes,
          " Christmas_MainMenu (the holiday main menu) ", " MainMenu (the kitchen menu) ", " Spa "}},
        {"--start Menu", 2, {"tinsel: --start Menu: no scene \"Menu\" (no file scenes/Menu.json" + scenes, "(the kitchen menu)"}},
        {"monkey Nope", 2, {"tinsel: monkey Nope: no scene \"Nope\" (no file scenes/Nope.json" + scenes}},
        {"monkey Spa Nope --events 1", 2, {"tinsel: monkey Nope: no scene"}},
        {"shot Spa 0.1 /dev/full", 1, {"shot failed: cannot write /dev/full: No space left on device\n"}},
        {"--lang klingon shot Spa 1 " + out, 2, {"tinsel: --lang klingon: the game speaks en, es, fr, de, pt-BR, it\n", "Usage:"}},
        {"lang xx --data-dir " + out, 2, {"the game speaks en, es, fr, de, pt-BR, it (or auto: the system's), not xx"}},
    };
    for (const Case& c : cases) {
        CliRun r = tinsel(c.args);
        EXPECT_EQ(r.rc, c.rc) << c.args << "\n" << r.out;
        for (const auto& text : c.said) EXPECT_TRUE(has(r, text)) << c.args << " should say: " << text << "\n" << r.out;
        EXPECT_FALSE(has(r, "internal error")) << c.args << "\n" << r.out;
    }
    // The `lang xx` case passes the same path as its data folder, so this also shows that a
    // refused language creates nothing there.
    EXPECT_FALSE(fs::exists(out)) << "no picture is written for a refused shot";
}

// The manual page lists every subcommand and every flag the command line takes.
TEST(CommandLine, TheManualPageNamesEveryCommandAndFlag) {
    std::ifstream in(fs::path(TINSEL_SOURCE_DIR) / "docs/tinsel.6");
    std::stringstream read;
    read << in.rdbuf();
    std::string page = read.str();
    // The manual's source writes a hyphen as `\-`. Turning each into a plain one lets a flag such
    // as `--seed` be found as typed. Every pass shortens the text by one character, so the loop
    // ends.
    for (std::size_t at; (at = page.find("\\-")) != std::string::npos;) page.replace(at, 2, "-");
    // Collects the first capture group of each match; the set drops names that the help text
    // repeats.
    auto words = [](const std::string& help, const std::regex& re) {
        std::set<std::string> out;
        for (std::sregex_iterator it(help.begin(), help.end(), re), end; it != end; ++it) out.insert((*it)[1]);
        return out;
    };
    const std::string top = tinsel("--help").out;
    // A subcommand is a line indented by exactly two spaces, then a lowercase name and a space;
    // lines indented further do not match. If the heading is missing, `substr` throws and the test
    // fails.
    const auto subcommands = words(top.substr(top.find("Subcommands:")), std::regex("\n  ([a-z]+) "));
    // Without this floor, a change in the help layout that matched no names would leave the loop
    // below with nothing to check, and the test would pass.
    EXPECT_GE(subcommands.size(), 8u) << top;
    std::set<std::string> flags = words(top, std::regex("(--[a-z-]+)"));
    for (const auto& sub : subcommands) {
        EXPECT_NE(page.find("tinsel " + sub), std::string::npos) << "no \"tinsel " << sub << "\" in docs/tinsel.6";
        // Flags of a subcommand appear in its own help, so they are added to the top-level ones
        // before the page is searched.
        for (const auto& f : words(tinsel(sub + " --help").out, std::regex("(--[a-z-]+)"))) flags.insert(f);
    }
    for (const auto& f : flags)
        if (f != "--help") EXPECT_NE(page.find(f), std::string::npos) << "no " << f << " in docs/tinsel.6";
    for (const char* key : {"F11", "Alt+Enter", "Esc", "QUITTING"}) EXPECT_NE(page.find(key), std::string::npos) << key;
}

// Three kinds of headless run are tried against a throwaway home. The script changes a setting on
// purpose, so a run that did store progress would leave a file behind.
TEST(CommandLine, HeadlessRunsLeaveSavedProgressAloneUnlessGivenADataDir) {
    const fs::path home = temp_dir("home");
    const fs::path script = home / "consent.play";
    std::ofstream(script) << "start\nset consent 1\nwait 0.1\n";
    // Both variables point into the temporary folder: a run that wrongly saved would write there,
    // where the test can see it, and not into the real user's data.
    const std::string env = "HOME=" + home.string() + " XDG_DATA_HOME=" + (home / "data").string();
    EXPECT_EQ(tinsel("play " + script.string() + " --seed 7", env).rc, 0);
    EXPECT_EQ(tinsel("shot 0 0.1 " + (home / "splash.png").string(), env).rc, 0);
    EXPECT_EQ(tinsel("bench", env).rc, 0);
    EXPECT_FALSE(fs::exists(home / "data" / "tinsel")) << "no settings.db in the default data dir";
    EXPECT_FALSE(fs::exists(home / ".local")) << "nor in the fallback";

    const fs::path given = home / "given";
    // The same script does store its setting once a folder is named, which shows that the absence
    // checked above comes from the missing option and not from a script that saves nothing.
    EXPECT_EQ(tinsel("play " + script.string() + " --seed 7 --data-dir " + given.string(), env).rc, 0);
    EXPECT_TRUE(fs::exists(given / "settings.db"));
    fs::remove_all(home);
}

// `tinsel --reset` forgets progress only when the person at the terminal types yes.
TEST(CommandLine, ResetForgetsTheProgressOnlyOnAYes) {
    const fs::path dir = temp_dir("reset");
    const fs::path data = dir / "data", script = dir / "coins.play", yes = dir / "yes", no = dir / "no";
    std::ofstream(script) << "start\nset coin 40\nwait 0.1\n";
    std::ofstream(yes) << "yes\n";
    std::ofstream(no) << "no\n";
    // Starts a fresh run that reads ask.play from standard input (`-`) and prints the stored
    // coins. The file is written just below, before the first call.
    auto coins = [&] {
        CliRun r = tinsel("play - --data-dir " + data.string(), "", (dir / "ask.play").string());
        return r.out;
    };
    std::ofstream(dir / "ask.play") << "start\nprint setting coin\n";
    ASSERT_EQ(tinsel("play " + script.string() + " --data-dir " + data.string()).rc, 0);
    // `has` takes a CliRun, so the bare text is wrapped in one with a made-up exit code. This must
    // hold before the resets, or "kept" and "forgotten" would look alike.
    ASSERT_TRUE(has(CliRun{0, coins()}, "setting coin = 40")) << coins();
    // The order matters, since the rows share one data folder. The two refusals come first and
    // must leave settings.db in place; the first yes removes it; the second yes finds nothing to
    // forget and still exits 0. /dev/null stands for input that ends without an answer, which
    // counts as a no.
    const struct {
        std::string input;
        int rc;
        const char* said;
        bool kept;
    } answers[] = {
        {"/dev/null", 1, "Nothing was changed.", true},
        {no.string(), 1, "Nothing was changed.", true},
        {yes.string(), 0, "Progress forgotten", false},
        {yes.string(), 0, "no progress is kept in", false},
    };
    for (const auto& a : answers) {
        CliRun r = tinsel("--reset --data-dir " + data.string(), "", a.input);
        EXPECT_EQ(r.rc, a.rc) << a.input << "\n" << r.out;
        EXPECT_TRUE(has(r, a.said)) << a.input << "\n" << r.out;
        EXPECT_EQ(fs::exists(data / "settings.db"), a.kept) << a.input;
    }
    // Asked after the loop because a play run with a data folder can create settings.db again,
    // which would upset the `kept` checks.
    EXPECT_TRUE(has(CliRun{0, coins()}, "setting coin = 0")) << coins();
    // Combining the reset with a subcommand is a usage error, hence 2 and not the 1 of a declined
    // reset.
    EXPECT_EQ(tinsel("--reset check").rc, 2);
    fs::remove_all(dir);
}

// The language: the stored choice (`tinsel lang`) for every run, `--lang` for one; headless runs
// are in English otherwise, whatever the terminal's locale.
TEST(CommandLine, LangStoresTheLanguageAndLangOverridesItForOneRun) {
    const fs::path dir = temp_dir("lang");
    const fs::path data = dir / "data", ask = dir / "ask.play";
    std::ofstream(ask) << "start\nwait 0.2\nprint Consent_Title.shown\n";
    const std::string with = " --data-dir " + data.string();
    // Each call is a new process on the same folder, so it sees the language that the previous
    // `lang` command stored. The steps below therefore depend on their order.
    auto title = [&](const std::string& flags, const std::string& env = "") {
        return tinsel("play " + ask.string() + with + flags, env).out;
    };
    EXPECT_TRUE(has(CliRun{0, title("", "LANG=de_DE.UTF-8")}, "= Hello, grown-ups!")) << title("", "LANG=de_DE.UTF-8");
    // Given with an underscore, as in locale names, and reported back with a hyphen, the form the
    // game lists.
    CliRun stored = tinsel("lang pt_BR" + with);
    EXPECT_EQ(stored.rc, 0) << stored.out;
    EXPECT_TRUE(has(stored, "language: pt-BR from now on")) << stored.out;
    EXPECT_TRUE(has(tinsel("lang" + with), "language: pt-BR (stored in")) << tinsel("lang" + with).out;
    EXPECT_TRUE(has(CliRun{0, title("")}, "= Olá, adultos!")) << title("");
    // The stored language is still pt-BR here, so an Italian title can come only from the flag.
    EXPECT_TRUE(has(CliRun{0, title(" --lang it")}, "= Ciao, adulti!")) << title(" --lang it");
    // Going back to auto removes the effect of the stored choice, and a headless run is then in
    // English again.
    EXPECT_EQ(tinsel("lang auto" + with).rc, 0);
    EXPECT_TRUE(has(CliRun{0, title("")}, "= Hello, grown-ups!")) << title("");
    fs::remove_all(dir);
}

// One description to a WAV file as the mixer would play it, and the loudness report over all.
TEST(CommandLine, SoundWritesAWavAndReportsEverySoundsLoudness) {
    const fs::path home = temp_dir("sound");
    const fs::path wav = home / "tap.wav";
    ASSERT_EQ(tinsel("sound Button1 " + wav.string()).rc, 0);
    std::ifstream in(wav, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A plain WAV header takes 44 bytes, so more than that means there are samples. It is an
    // ASSERT because the reads below index into the bytes.
    ASSERT_GT(bytes.size(), 44u);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(bytes.substr(8, 4), "WAVE");
    // WAV numbers are little-endian. The casts matter where `char` is signed: 44100 is stored as
    // the bytes 68 and 172, and 172 would otherwise turn negative and spoil the result. With them,
    // 68 + 172 * 256 = 44100.
    auto u16 = [&](size_t at) { return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8; };
    EXPECT_EQ(u16(22), 1) << "mono";
    EXPECT_EQ(u16(24) | u16(26) << 16, 44100);
    EXPECT_EQ(u16(34), 16);

    CliRun missing = tinsel("sound No_Such_Sound " + (home / "x.wav").string());
    // An unknown sound name is a failure of the work (1), unlike the missing arguments tested
    // earlier (2).
    EXPECT_EQ(missing.rc, 1);
    EXPECT_TRUE(has(missing, "no sound description \"No_Such_Sound\"")) << missing.out;
    EXPECT_FALSE(fs::exists(home / "x.wav"));

    CliRun report = tinsel("sound --report");
    EXPECT_EQ(report.rc, 0) << report.out;
    size_t lines = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(TINSEL_SOURCE_DIR) / "content/audio"))
        if (entry.path().extension() == ".json") {
            ++lines;
            // The newline before and the space after make the name a whole word at the start of a
            // line, so a longer name that merely begins with "Button1" cannot stand in for it.
            EXPECT_TRUE(has(report, "\n" + entry.path().stem().string() + " ")) << entry.path();
        }
    // One heading line plus one line for each description file; a sound listed twice or an extra
    // line breaks the count.
    EXPECT_EQ(static_cast<size_t>(std::count(report.out.begin(), report.out.end(), '\n')), lines + 1);
    EXPECT_TRUE(has(report, "music")) << report.out;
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
    // Without the flag the figures stay out of the output, so scripts that read it see no extra
    // line.
    CliRun plain = tinsel("play " + script.string() + " --seed 7");
    EXPECT_FALSE(has(plain, "stats:")) << plain.out;
}

// The first table holds starts that work, the second ones that must be refused. The script prints
// the name of the scene it finds itself in, so the answer shows where the run really began.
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
        {"--start Nowhere", "tinsel: --start Nowhere: no scene \"Nowhere\" (no file scenes/Nowhere.json); the scenes are: "},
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
        // Stricter than `has`: the refusal must be the first thing printed, with no other output
        // ahead of it.
        EXPECT_TRUE(r.out.starts_with(message)) << args << "\n" << r.out;
    }
    const std::string said = tinsel("--start Nowhere").out;
    // One newline means one line: this refusal does not add the usage text that other mistakes
    // get.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    fs::remove_all(dir);
}

TEST(CommandLine, APictureWrittenToAFullDiskFailsSayingSo) {
    // On Linux /dev/full opens normally and fails on writing with "No space left on device", so
    // this reaches the error path that a bad file name would not.
    CliRun shot = tinsel("shot 0 0.1 /dev/full");
    EXPECT_EQ(shot.rc, 1) << shot.out;
    EXPECT_TRUE(has(shot, "shot failed: cannot write /dev/full: No space left on device")) << shot.out;
    const fs::path home = temp_dir("full");
    // The same failure inside a script: the `screenshot` command's error has to reach the exit
    // code of the whole `play` run.
    std::ofstream(home / "shot.play") << "start\nscreenshot /dev/full\n";
    CliRun play = tinsel("play " + (home / "shot.play").string());
    EXPECT_EQ(play.rc, 1) << play.out;
    EXPECT_TRUE(has(play, "screenshot failed: cannot write /dev/full: No space left on device")) << play.out;
    fs::remove_all(home);
}
