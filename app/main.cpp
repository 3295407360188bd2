// The command line: window play, headless play scripts, content check, frame shots, benchmarks.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <random>

#include "platform/driver/check.h"
#include "platform/driver/bench.h"
#include "platform/driver/monkey.h"
#include "platform/driver/demo.h"
#include "platform/driver/play.h"
#include "platform/driver/record.h"
#include "platform/driver/sound_report.h"
#include "platform/driver/window_play.h"
#include "platform/sdl/house_ads.h"
#include "platform/sdl/page_opener.h"
#include "platform/sdl/shot.h"
#include "platform/sdl/timing.h"
#include "platform/sdl/window.h"
#include "platform/game/game.h"
#include "platform/services/messages.h"
#include "platform/sdl/data_lock.h"
#include "platform/services/settings.h"

namespace fs = std::filesystem;

namespace {

// The scene table alone marks a folder as content. The error_code form makes an unreadable path
// count as "no" instead of throwing, so callers can probe one place after another.
bool is_content(const fs::path& dir) {
    std::error_code ec;
    return fs::exists(dir / "scenes" / "table.json", ec);
}

// Installed: share/tinsel/content beside the binary's bin/. Built: the source tree's. Else ./content.
fs::path default_content() {
    std::error_code ec;
    // On Linux this link names the running binary, so the installed folder is found whatever the
    // current directory is. Where the link cannot be read, ec is set and the installed guess is
    // skipped.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path installed = (exe.parent_path() / TINSEL_CONTENT_FROM_BIN).lexically_normal();
        if (is_content(installed)) return installed;
    }
    fs::path built = fs::path(TINSEL_SOURCE_DIR) / "content";
    if (is_content(built)) return built;
    // This last candidate is returned without a look inside; run() puts whatever comes back
    // through is_content and reports a usage error when it fails.
    return "content";
}

// A command line that cannot be run: what is wrong, the usage line, exit code 2.
int usage_error(const CLI::App& app, const std::string& what) {
    const CLI::App* sub = &app;
    std::string name = "tinsel";
    // Walks down the subcommands the parser had already matched, so a mistake in `tinsel play`
    // shows the usage of "tinsel play". If none was matched the loop does nothing and the top
    // command's usage is printed.
    while (!sub->get_subcommands().empty()) {
        sub = sub->get_subcommands().front();
        name += " " + sub->get_name();
    }
    std::cerr << "tinsel: " << what << "\n"
              << CLI::Formatter().make_usage(sub, name) << "Run `tinsel --help` for more.\n";
    return 2;
}

// Every flag's value, as CLI11 fills them in.
struct Cli {
    std::string data_dir, content_dir;
    bool fresh = false;
    long long seed = -1;
    std::string start_scene;
    std::string language;
    std::string lang_choice;
    bool reset = false;
    tinsel::WindowOptions window_options;
    std::string record_file;
    std::string play_file;
    bool play_stats = false;
    std::string shot_scene, shot_out, shot_size = "1280x720";
    std::string shot_seconds_text;
    tinsel::MonkeyOptions monkey_options;
    std::string monkey_seeds;
    std::vector<std::string> demo_games;
    bool demo_once = false;
    std::vector<std::string> timing_games;
    std::string timing_play, timing_out, timing_size = "1280x720";
    double timing_seconds = 0;
    std::string sound_name, sound_out;
    bool sound_report = false;
};

struct Subcommands {
    CLI::App *play, *check, *shot, *bench, *monkey, *demo, *timing, *lang, *sound;
};

// Declared ahead so that main can call it. The body stands in the reopened unnamed namespace
// below, which is the same namespace within this source file.
int run(int argc, char** argv);

}  // namespace

// Game scripts' failures are contained where the runtime calls them (scene/contain.h); this is
// the last word for anything else, so the player sees a line instead of an abort.
int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "tinsel: internal error: " << e.what() << "\n";
    } catch (...) {
        std::cerr << "tinsel: internal error\n";
    }
    // Both handlers end here with 1, which keeps an internal failure apart from the 2 of a command
    // line that cannot be run.
    return 1;
}

namespace {

Subcommands add_command_line(CLI::App& app, Cli& cli) {
    app.set_version_flag("--version", "tinsel " TINSEL_VERSION);
    // The common flags are accepted before or after the subcommand.
    auto add_common = [&](CLI::App& on) {
        on.add_option("--data-dir", cli.data_dir, "where settings.db lives (headless runs keep settings in memory without it)")
            ->option_text("DIR");
        on.add_flag("--fresh", cli.fresh, "keep settings in memory only");
        on.add_option("--seed", cli.seed, "seed every random draw")->option_text("N");
        on.add_option("--content", cli.content_dir, "content folder")->option_text("DIR");
        on.add_option("--lang", cli.language, "play in this language for this run (en, es, fr, de, pt-BR, it)")
            ->option_text("CODE");
    };
    add_common(app);
    app.add_flag("--fullscreen", cli.window_options.fullscreen, "open the window fullscreen (F11 or Alt+Enter toggle)");
    app.add_flag("--reset", cli.reset, "forget the player's progress (asks first)");
    app.add_option("--record", cli.record_file, "write the window session as a .play script to replay with `tinsel play`")
        ->option_text("FILE.play");

    Subcommands sub{};
    sub.play = app.add_subcommand("play", "run a .play script headless (FILE or - for stdin)");
    sub.play->add_option("FILE", cli.play_file, "script file, or -")->required();
    sub.play->add_flag("--stats", cli.play_stats,
                       "end with the frames run, the mean time a frame took and the speed against real time");
    sub.check = app.add_subcommand("check", "check every scene and the assets it names");
    sub.shot = app.add_subcommand("shot", "render SCENE after SECONDS of game time to OUT.png");
    sub.shot->add_option("SCENE", cli.shot_scene, "scene index or name")->required();
    sub.shot->add_option("SECONDS", cli.shot_seconds_text, "game time to let pass, in seconds")->required();
    sub.shot->add_option("OUT", cli.shot_out, "PNG file")->required();
    sub.shot->add_option("--size", cli.shot_size, "window size WIDTHxHEIGHT, e.g. 960x720 (4:3) or 1560x720 (19.5:9)")
        ->capture_default_str();
    sub.bench = app.add_subcommand("bench", "headless load and frame costs of every scene");
    sub.monkey = app.add_subcommand("monkey", "seeded random presses, drags and releases over every scene (or those given)");
    sub.monkey->add_option("SCENE", cli.monkey_options.scenes, "scenes to start from (default: every scene with a file)");
    sub.monkey->add_option("--events", cli.monkey_options.events, "pointer events from each scene")
        ->check(CLI::Range(0LL, 1000000000LL))
        ->capture_default_str();
    sub.monkey->add_option("--seeds", cli.monkey_seeds, "run every seed from A to B in turn, each as --seed would")
        ->option_text("A-B");
    sub.monkey->add_option("--trap-events", cli.monkey_options.trap_events,
                           "pointer events one scene may hold the monkey before it must show a way out")
        ->check(CLI::Range(1LL, 1000000000LL))
        ->capture_default_str();
    sub.demo = app.add_subcommand("demo", "the game plays itself in the window until someone touches it");
    sub.demo->add_option("GAME", cli.demo_games, "only these games (as `tinsel demo --once` names them)");
    sub.demo->add_flag("--once", cli.demo_once, "headless: play every game once, one line each; 0 when all were finished");
    sub.timing = app.add_subcommand(
        "timing", "play in the window (the demo, or a .play script) and print frame times, scene changes and peak memory");
    sub.timing->add_option("GAME", cli.timing_games,
                           "the demo plays only these games (as `tinsel demo` names them); `all`: every game once, then stop");
    sub.timing->add_option("--play", cli.timing_play, "play this script in the window instead of the demo")
        ->option_text("FILE.play");
    sub.timing->add_option("--seconds", cli.timing_seconds, "stop after this much real time (the demo's default: 30)")
        ->check(CLI::Range(0.0, 86400.0))
        ->option_text("N");
    sub.timing->add_option("--size", cli.timing_size, "window size WIDTHxHEIGHT")->capture_default_str();
    sub.timing->add_option("--out", cli.timing_out, "write the figures to FILE too")->option_text("FILE");
    sub.lang = app.add_subcommand("lang", "store the language the game plays in (auto: the system's); without CODE, say which");
    sub.lang->add_option("CODE", cli.lang_choice, "en, es, fr, de, pt-BR, it or auto");
    sub.sound = app.add_subcommand("sound", "render one sound description to a WAV file, or report every sound's loudness");
    sub.sound->add_option("NAME", cli.sound_name, "sound name, as in content/audio/NAME.json");
    sub.sound->add_option("OUT", cli.sound_out, "WAV file (mono, 16-bit, the mixer's rate)");
    sub.sound->add_flag("--report", cli.sound_report,
                        "every sound's length, peak, true peak, momentary maximum M, integrated I (music), "
                        "and M and I after a 300 Hz high-pass");
    for (auto* on : {sub.play, sub.check, sub.shot, sub.bench, sub.monkey, sub.demo, sub.timing, sub.lang, sub.sound}) add_common(*on);
    // Where the app starts: the window, a play script's `start` line and the demo alike.
    for (auto* on : {&app, sub.play, sub.demo, sub.timing})
        on->add_option("--start", cli.start_scene, "start the app at this scene (a name, e.g. KitchenSplash, or an index)")
            ->option_text("SCENE");
    return sub;
}

std::string language_list() {
    std::string out;
    for (const auto& code : tinsel::game_languages()) out += (out.empty() ? "" : ", ") + code;
    return out;
}

// A language the game has, as a person may write it ("de", "pt", "pt_BR", "FR").
std::optional<std::string> language_code(const std::string& asked) {
    std::string base = asked.substr(0, asked.find_first_of("-_.@"));
    std::transform(base.begin(), base.end(), base.begin(), [](unsigned char c) { return std::tolower(c); });
    const std::string code = tinsel::pick_language({asked});
    if (code == "en" && base != "en") return std::nullopt;
    return code;
}

bool is_headless(const Subcommands& sub, const Cli& cli) {
    return *sub.play || *sub.shot || *sub.bench || *sub.check || *sub.monkey || *sub.lang || *sub.sound ||
           (*sub.demo && cli.demo_once);
}

// The game's configuration from the common flags; an exit code when they cannot be run.
std::optional<int> configure(const CLI::App& app, const Subcommands& sub, const Cli& cli, tinsel::GameConfig& config) {
    config.content_dir = cli.content_dir.empty() ? default_content() : fs::path(cli.content_dir);
    if (!is_content(config.content_dir))
        return usage_error(app, "no game content in " + config.content_dir.string() +
                                    " (a content folder has scenes/table.json); give one with --content DIR");
    config.data_dir = cli.data_dir;
    // Only the window plays with the player's saved progress; headless runs keep settings in
    // memory unless told where to keep them.
    const bool headless = is_headless(sub, cli);
    config.fresh = cli.fresh || (headless && cli.data_dir.empty());
    // The demo and timing runs never play into a child's saved progress.
    if (*sub.demo || *sub.timing) config.fresh = config.fresh || cli.data_dir.empty();
    if (cli.seed >= 0) {
        config.seed = static_cast<std::uint64_t>(cli.seed);
        config.seeded = true;
    }

    if (!cli.start_scene.empty()) {
        if (*sub.check || *sub.shot || *sub.bench || *sub.monkey || *sub.sound)
            return usage_error(app, "--start chooses where the app starts: the window, play, demo and timing take it");
        std::string why;
        auto found = tinsel::find_start_scene(config.content_dir, cli.start_scene, &why);
        if (!found) {
            std::cerr << "tinsel: --start " << cli.start_scene << ": " << why << "\n";
            return 2;
        }
        config.start = *found;
    }

    if (!cli.language.empty()) {
        auto code = language_code(cli.language);
        if (!code) return usage_error(app, "--lang " + cli.language + ": the game speaks " + language_list());
        config.language = *code;
    }
    // The window speaks the person's language; headless runs are in English unless asked.
    if (!headless) config.preferred_languages = tinsel::system_languages();

    if (!cli.record_file.empty() && (headless || *sub.timing))
        return usage_error(app, "--record records a window session; it does not go with a subcommand");
    return std::nullopt;
}

int monkey_command(const CLI::App& app, Cli& cli, const tinsel::GameConfig& config) {
    tinsel::MonkeyOptions& options = cli.monkey_options;
    options.config = config;
    for (auto& scene : options.scenes) {
        std::string why;
        const auto found = tinsel::find_scene(config.content_dir, scene, &why);
        if (!found) {
            std::cerr << "tinsel: monkey " << scene << ": " << why << "\n";
            return 2;
        }
        scene = *found;
    }
    options.seed = cli.seed >= 0 ? static_cast<std::uint64_t>(cli.seed) : 1;
    if (!cli.monkey_seeds.empty()) {
        unsigned long long a = 0, b = 0;
        char dash = 0, extra = 0;
        if (cli.seed >= 0) return usage_error(app, "give --seed or --seeds, not both");
        if (std::sscanf(cli.monkey_seeds.c_str(), "%llu%c%llu%c", &a, &dash, &b, &extra) != 3 || dash != '-' || b < a ||
            b - a > 100000)
            return usage_error(app, "--seeds takes A-B, two whole numbers with A <= B (at most 100000 apart), not \"" +
                                        cli.monkey_seeds + "\"");
        options.seed = a;
        options.last_seed = b;
        options.config.seeded = true;
    }
    return tinsel::run_monkey(options, std::cout);
}

// `tinsel --reset`: forgets the player's progress, once a person at the terminal says yes.
int reset_command(const Cli& cli) {
    const fs::path dir = cli.data_dir.empty() ? tinsel::default_data_dir() : fs::path(cli.data_dir);
    const fs::path db = dir / "settings.db";
    std::error_code ec;
    if (!fs::exists(db, ec)) {
        std::cout << "tinsel: no progress is kept in " << dir.string() << "; nothing to forget\n";
        return 0;
    }
    // Not from under a running game: it would play on, and write, a copy nobody sees again.
    std::string why;
    const auto lock = tinsel::DataDirLock::take(dir, why);
    if (!lock) {
        std::cerr << "tinsel: " << why << "\n";
        return 1;
    }
    std::cout << "This forgets everything Tinsel keeps in " << db.string()
              << ":\nunlocked items, coins, opened stations and levels, the grown-ups' consent, the sound\n"
                 "switches, the language and the window's size. Close the game first.\nType yes to forget it all: "
              << std::flush;
    std::string answer;
    std::getline(std::cin, answer);
    if (answer != "yes" && answer != "YES" && answer != "Yes") {
        std::cout << (std::cin ? "" : "\n") << "Nothing was changed.\n";
        return 1;
    }
    // The store's journal goes with it, or SQLite would bring the values back.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const fs::path file = dir / ("settings.db" + std::string(suffix));
        if (fs::exists(file, ec) && !fs::remove(file, ec)) {
            std::cerr << "tinsel: cannot remove " << file.string() << ": " << ec.message() << "\n";
            return 1;
        }
    }
    std::cout << "Progress forgotten: the next game starts as a first one.\n";
    return 0;
}

// `tinsel lang [CODE|auto]`: the grown-up's stored choice, kept with the player's progress.
int lang_command(const CLI::App& app, const Cli& cli) {
    const std::string& asked = cli.lang_choice;
    std::optional<std::string> code;
    if (!asked.empty() && asked != "auto") {
        code = language_code(asked);
        if (!code) return usage_error(app, "the game speaks " + language_list() + " (or auto: the system's), not " + asked);
    }
    tinsel::Log log;
    const fs::path dir = cli.data_dir.empty() ? tinsel::default_data_dir() : fs::path(cli.data_dir);
    std::error_code ec;
    // A running game would keep its own language and its own copy of the settings.
    std::optional<tinsel::DataDirLock> lock;
    if (!asked.empty()) {
        std::string why;
        lock = tinsel::DataDirLock::take(dir, why);
        if (!lock) {
            std::cerr << "tinsel: " << why << "\n";
            return 1;
        }
    }
    // Asking makes no store where there is none.
    auto settings = asked.empty() && !fs::exists(dir / "settings.db", ec) ? std::make_unique<tinsel::MemorySettings>()
                                                                          : tinsel::open_settings(dir, log);
    const auto& codes = tinsel::game_languages();
    const char* key = tinsel::Game::language_setting;
    if (asked.empty()) {
        const int stored = settings->get_int(key);
        if (stored > 0 && stored <= static_cast<int>(codes.size()))
            std::cout << "language: " << codes[static_cast<std::size_t>(stored - 1)] << " (stored in " << (dir / "settings.db").string() << ")\n";
        else
            std::cout << "language: the system's (now " << tinsel::pick_language(tinsel::system_languages()) << ")\n";
        std::cout << "the game speaks " << language_list() << "\n";
        return 0;
    }
    const auto at = code ? std::find(codes.begin(), codes.end(), *code) - codes.begin() + 1 : 0;
    settings->set_int(key, static_cast<int>(at));
    if (const auto kept = settings->storage(); kept.file.empty() || kept.read_only) {
        std::cerr << "tinsel: cannot store the language in " << (dir / "settings.db").string() << "\n";
        return 1;
    }
    std::cout << "language: " << (code ? *code : "the system's") << " from now on\n";
    return 0;
}

// `tinsel sound NAME OUT.wav` or `tinsel sound --report`.
int sound_command(const CLI::App& app, const Cli& cli, const tinsel::GameConfig& config) {
    if (cli.sound_report) {
        if (!cli.sound_name.empty()) return usage_error(app, "--report measures every sound; it takes no NAME");
        return tinsel::print_sound_report(config.content_dir, std::cout, std::cerr);
    }
    if (cli.sound_name.empty() || cli.sound_out.empty()) return usage_error(app, "give NAME and OUT.wav, or --report");
    return tinsel::write_sound_wav(config.content_dir, cli.sound_name, cli.sound_out, std::cerr);
}

int demo_once_command(const Cli& cli, const tinsel::GameConfig& config) {
    tinsel::DemoOptions options;
    options.config = config;
    options.config.quiet = true;
    options.only = cli.demo_games;
    return tinsel::run_demo_once(options, std::cout);
}

int play_command(const CLI::App& app, const Cli& cli, const tinsel::GameConfig& config) {
    tinsel::PlayOptions options;
    options.config = config;
    options.config.quiet = true;
    options.stats = cli.play_stats;
    auto shooter = std::make_shared<tinsel::FrameShooter>();
    options.screenshot = [shooter](tinsel::Game& game, const fs::path& out, std::string* error) {
        // The frame the script's viewport shows, bars and all.
        return shooter->shoot(game, out, game.input().width(), game.input().height(), error);
    };
    const std::string& file = cli.play_file;
    if (file == "-") {
        options.interactive = true;
        return tinsel::run_play(std::cin, std::cout, options);
    }
    std::error_code ec;
    if (fs::is_directory(file, ec))
        return usage_error(app, file + " is a folder; give one .play file (or - for standard input)");
    if (!fs::exists(file, ec)) return usage_error(app, "no such file: " + file);
    std::ifstream in(file);
    if (!in) return usage_error(app, "cannot open " + file + ": " + std::strerror(errno));
    return tinsel::run_play(in, std::cout, options);
}

// Longest game time a shot lets pass: a long wait is a scene left alone for an hour, not more.
constexpr double shot_most_seconds = 3600;

int shot_command(const CLI::App& app, const Cli& cli, tinsel::GameConfig config) {
    const auto size = tinsel::parse_frame_size(cli.shot_size);
    if (!size) return usage_error(app, "bad --size \"" + cli.shot_size + "\" (want WIDTHxHEIGHT, e.g. 960x720)");
    const std::string& text = cli.shot_seconds_text;
    char* end = nullptr;
    const double seconds = text.empty() ? std::nan("") : std::strtod(text.c_str(), &end);
    // NaN compares false with every bound, so it is asked about on its own.
    if ((end && *end) || !std::isfinite(seconds) || seconds < 0 || seconds > shot_most_seconds)
        return usage_error(app, "SECONDS is game time to let pass, from 0 to " +
                                    std::to_string(static_cast<int>(shot_most_seconds)) + ", not \"" + text + "\"");
    std::string why;
    const auto scene = tinsel::find_scene(config.content_dir, cli.shot_scene, &why);
    if (!scene) {
        std::cerr << "tinsel: shot " << cli.shot_scene << ": " << why << "\n";
        return 2;
    }
    config.quiet = true;
    tinsel::Game game(config);
    game.scenes().load(*scene);
    const int frames = std::max(1, static_cast<int>(seconds * 60 + 0.5));
    for (int i = 0; i < frames; ++i) game.tick(1.0 / 60.0);
    if (game.scene().name().empty()) {
        std::cerr << "shot failed: scene \"" << *scene << "\" could not be loaded\n";
        return 1;
    }
    std::string error;
    game.input().set_viewport(size->first, size->second);
    if (!tinsel::write_frame_png(game, cli.shot_out, size->first, size->second, &error)) {
        std::cerr << "shot failed: " << error << "\n";
        return 1;
    }
    return 0;
}

// `tinsel timing`'s figures, printed at the end and written to --out too.
struct TimingRun {
    tinsel::WindowTiming figures;
    std::ofstream file;
    std::string path;

    int report(int rc) {
        figures.report(std::cout);
        if (file.is_open()) {
            figures.report(file);
            if (!file.flush()) {
                std::cerr << "tinsel: cannot write " << path << "\n";
                return 1;
            }
        }
        return rc;
    }
};

// `tinsel timing all`: one round of every game, ended when the demo has played them all.
bool timing_whole_demo(const Cli& cli) {
    return cli.timing_games.size() == 1 && cli.timing_games[0] == "all";
}

// Sizes the timing window and opens --out; an exit code when they cannot be had.
std::optional<int> prepare_timing(const CLI::App& app, Cli& cli, TimingRun& timing) {
    const auto size = tinsel::parse_frame_size(cli.timing_size);
    if (!size) return usage_error(app, "bad --size \"" + cli.timing_size + "\" (want WIDTHxHEIGHT, e.g. 1280x720)");
    if (!cli.timing_play.empty() && !cli.timing_games.empty())
        return usage_error(app, "--play plays its script; the demo's games do not go with it");
    if (!cli.timing_out.empty()) {
        timing.path = cli.timing_out;
        timing.file.open(cli.timing_out);
        if (!timing.file) return usage_error(app, "cannot write " + cli.timing_out + ": " + std::strerror(errno));
    }
    tinsel::WindowOptions& window = cli.window_options;
    window.width = size->first;
    window.height = size->second;
    window.timing = &timing.figures;
    const bool whole_demo = timing_whole_demo(cli);
    window.max_seconds = cli.timing_seconds > 0 ? cli.timing_seconds : cli.timing_play.empty() && !whole_demo ? 30 : 0;
    // Sounds are synthesised and mixed as for a player (their cost is part of a scene
    // change), into a device no one hears unless one was asked for.
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    return std::nullopt;
}

// Said before any play: a session that cannot be kept is not worth starting.
std::optional<int> open_recording(Cli& cli, tinsel::GameConfig& config, std::unique_ptr<tinsel::SessionRecorder>& recorder) {
    std::string why;
    recorder = tinsel::SessionRecorder::open(cli.record_file, &why);
    if (!recorder) {
        std::cerr << "tinsel: cannot record to " << cli.record_file << ": " << why << "\n";
        return 2;
    }
    // A replay needs the seed; draw one when none was given.
    if (!config.seeded) {
        config.seed = std::random_device{}();
        config.seeded = true;
    }
    recorder->set_seed(config.seed);
    recorder->set_start(config.start);
    cli.window_options.recorder = recorder.get();
    return std::nullopt;
}

const char* const no_display_line =
    "no display here: play headless with `tinsel play FILE.play` or take frames with "
    "`tinsel shot SCENE SECONDS OUT.png`\n";

// No display after all: a recording opened for it holds nothing and goes.
int no_display(const Cli& cli, bool recording) {
    if (recording) {
        std::error_code ec;
        fs::remove(cli.record_file, ec);  // nothing was played
    }
    std::cerr << no_display_line;
    return 1;
}

int timing_play_command(const CLI::App& app, const Cli& cli, const tinsel::GameConfig& config, TimingRun& timing) {
    std::error_code ec;
    if (!fs::is_regular_file(cli.timing_play, ec)) return usage_error(app, "no such file: " + cli.timing_play);
    std::ifstream in(cli.timing_play);
    if (!in) return usage_error(app, "cannot open " + cli.timing_play + ": " + std::strerror(errno));
    tinsel::PlayOptions options;
    options.config = config;
    options.config.quiet = true;
    std::string error;
    // The script's report goes to standard error: standard output holds the figures.
    int rc = tinsel::run_window_play(in, std::cerr, options, cli.window_options, &error);
    if (rc == tinsel::window_no_display) return no_display(cli, false);
    if (!error.empty()) std::cerr << "tinsel: " << error << "\n";
    return timing.report(rc);
}

// The window: the player's game, the demo (`tinsel demo`), `tinsel timing` and `--record`.
int window_command(const CLI::App& app, const Subcommands& sub, Cli& cli, tinsel::GameConfig config) {
    std::unique_ptr<tinsel::SessionRecorder> recorder;
    if (!cli.record_file.empty())
        if (auto stop = open_recording(cli, config, recorder)) return *stop;
    TimingRun timing;
    if (*sub.timing)
        if (auto stop = prepare_timing(app, cli, timing)) return *stop;

    // No desktop to talk to: say so before SDL goes looking and prints its own complaints.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
        return no_display(cli, recorder != nullptr);

    if (*sub.timing && !cli.timing_play.empty()) return timing_play_command(app, cli, config, timing);

    // The window build: house adverts drawn by the game, pages through the desktop's opener.
    tinsel::Game game(config, std::make_unique<tinsel::HouseAdService>(),
                      std::make_unique<tinsel::SdlPageOpener>());
    if (recorder) recorder->set_settings(game.settings().values());
    if (recorder) recorder->set_pages(game.page_addresses().all());
    game.scenes().load_start();
    std::unique_ptr<tinsel::DemoAutoplay> autoplay;
    if (*sub.demo || *sub.timing) {
        const bool once = *sub.timing && timing_whole_demo(cli);
        autoplay = std::make_unique<tinsel::DemoAutoplay>(
            game, config.seed, once ? std::vector<std::string>{} : *sub.timing ? cli.timing_games : cli.demo_games, once);
        cli.window_options.autoplay = autoplay.get();
    }
    std::string error;
    int rc = tinsel::run_window(game, &error, cli.window_options);
    if (rc == tinsel::window_no_display) return no_display(cli, recorder != nullptr);
    if (rc != 0) std::cerr << "tinsel: " << error << "\n";
    if (rc == 0 && recorder) std::cerr << "tinsel: session recorded to " << cli.record_file << "\n";
    if (*sub.timing) {
        if (autoplay)
            for (const auto& r : autoplay->demo().results())
                timing.figures.add_game(r.game + (r.finished ? " finished" : " NOT finished: " + r.why));
        return timing.report(rc);
    }
    return rc;
}

int run(int argc, char** argv) {
    CLI::App app{"Tinsel: a holiday game for young children", "tinsel"};
    Cli cli;
    const Subcommands sub = add_command_line(app, cli);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version end the parse as "errors" that succeed.
        if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) return app.exit(e);
        return usage_error(app, e.what());
    }
    if (cli.reset) {
        if (!app.get_subcommands().empty()) return usage_error(app, "--reset goes alone (with --data-dir DIR at most)");
        return reset_command(cli);
    }
    tinsel::GameConfig config;
    if (auto stop = configure(app, sub, cli, config)) return *stop;
    // A game the demo does not know would leave the window waiting on its first screen.
    if (*sub.demo || (*sub.timing && !timing_whole_demo(cli)))  // `all` is no game's name
        if (auto unknown = tinsel::unknown_demo_game(*sub.demo ? cli.demo_games : cli.timing_games)) {
            std::cerr << "tinsel: " << *unknown << "\n";
            return 2;
        }

    // These two touch no running game's progress (lang writes one stored choice).
    if (*sub.lang) return lang_command(app, cli);
    if (*sub.sound) return sound_command(app, cli, config);
    // A second run on the same progress would play on a stale copy of it: refused, said plainly.
    std::optional<tinsel::DataDirLock> data_lock;
    if (!config.fresh && !*sub.check) {
        std::string why;
        data_lock = tinsel::DataDirLock::take(config.data_dir.empty() ? tinsel::default_data_dir() : config.data_dir, why);
        if (!data_lock) {
            std::cerr << "tinsel: " << why << "\n";
            return 1;
        }
    }

    if (*sub.bench) return tinsel::run_bench(config, std::cout);
    if (*sub.monkey) return monkey_command(app, cli, config);
    if (*sub.demo && cli.demo_once) return demo_once_command(cli, config);
    if (*sub.check) return tinsel::run_check(config.content_dir, std::cout) == 0 ? 0 : 1;
    if (*sub.play) return play_command(app, cli, config);
    if (*sub.shot) return shot_command(app, cli, config);
    return window_command(app, sub, cli, config);
}

}  // namespace
