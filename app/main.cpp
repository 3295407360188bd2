// The command line: window play, headless play scripts, content check, frame shots, benchmarks.
#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <random>

#include "platform/content/check.h"
#include "platform/driver/bench.h"
#include "platform/driver/monkey.h"
#include "platform/driver/demo.h"
#include "platform/driver/play.h"
#include "platform/driver/record.h"
#include "platform/present/house_ads.h"
#include "platform/present/page_opener.h"
#include "platform/present/shot.h"
#include "platform/present/timing.h"
#include "platform/present/window.h"
#include "platform/game/game.h"

namespace fs = std::filesystem;

namespace {

bool is_content(const fs::path& dir) {
    std::error_code ec;
    return fs::exists(dir / "scenes" / "table.json", ec);
}

// Installed: share/tinsel/content beside the binary's bin/. Built: the source tree's. Else ./content.
fs::path default_content() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path installed = (exe.parent_path() / TINSEL_CONTENT_FROM_BIN).lexically_normal();
        if (is_content(installed)) return installed;
    }
    fs::path built = fs::path(TINSEL_SOURCE_DIR) / "content";
    if (is_content(built)) return built;
    return "content";
}

// A command line that cannot be run: what is wrong, the usage line, exit code 2.
int usage_error(const CLI::App& app, const std::string& what) {
    const CLI::App* sub = &app;
    std::string name = "tinsel";
    while (!sub->get_subcommands().empty()) {
        sub = sub->get_subcommands().front();
        name += " " + sub->get_name();
    }
    std::cerr << "tinsel: " << what << "\n"
              << CLI::Formatter().make_usage(sub, name) << "Run `tinsel --help` for more.\n";
    return 2;
}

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
    return 1;
}

namespace {

int run(int argc, char** argv) {
    CLI::App app{"Tinsel: a holiday game for young children", "tinsel"};
    app.set_version_flag("--version", "tinsel " TINSEL_VERSION);
    std::string data_dir, content_dir;
    bool fresh = false;
    long long seed = -1;
    // The common flags are accepted before or after the subcommand.
    auto add_common = [&](CLI::App& on) {
        on.add_option("--data-dir", data_dir, "where settings.db lives (headless runs keep settings in memory without it)")
            ->option_text("DIR");
        on.add_flag("--fresh", fresh, "keep settings in memory only");
        on.add_option("--seed", seed, "seed every random draw")->option_text("N");
        on.add_option("--content", content_dir, "content folder")->option_text("DIR");
    };
    add_common(app);
    tinsel::WindowOptions window_options;
    app.add_flag("--fullscreen", window_options.fullscreen, "open the window fullscreen (F11 or Alt+Enter toggle)");
    std::string record_file;
    app.add_option("--record", record_file, "write the window session as a .play script to replay with `tinsel play`")
        ->option_text("FILE.play");

    auto* play = app.add_subcommand("play", "run a .play script headless (FILE or - for stdin)");
    std::string play_file;
    play->add_option("FILE", play_file, "script file, or -")->required();
    bool play_stats = false;
    play->add_flag("--stats", play_stats, "end with the frames run, the mean time a frame took and the speed against real time");
    auto* check = app.add_subcommand("check", "check every scene and the assets it names");
    auto* shot = app.add_subcommand("shot", "render SCENE after SECONDS of game time to OUT.png");
    std::string shot_scene, shot_out;
    double shot_seconds = 0;
    shot->add_option("SCENE", shot_scene, "scene index or name")->required();
    shot->add_option("SECONDS", shot_seconds, "game time to let pass")->required();
    shot->add_option("OUT", shot_out, "PNG file")->required();
    std::string shot_size = "1280x720";
    shot->add_option("--size", shot_size, "window size WIDTHxHEIGHT, e.g. 960x720 (4:3) or 1560x720 (19.5:9)")
        ->capture_default_str();
    auto* bench = app.add_subcommand("bench", "headless load and frame costs of every scene");
    auto* monkey = app.add_subcommand("monkey", "seeded random presses, drags and releases over every scene (or those given)");
    tinsel::MonkeyOptions monkey_options;
    monkey->add_option("SCENE", monkey_options.scenes, "scenes to start from (default: every scene with a file)");
    monkey->add_option("--events", monkey_options.events, "pointer events from each scene")
        ->check(CLI::Range(0LL, 1000000000LL))
        ->capture_default_str();
    std::string monkey_seeds;
    monkey->add_option("--seeds", monkey_seeds, "run every seed from A to B in turn, each as --seed would")
        ->option_text("A-B");
    monkey->add_option("--trap-events", monkey_options.trap_events,
                       "pointer events one scene may hold the monkey before it must show a way out")
        ->check(CLI::Range(1LL, 1000000000LL))
        ->capture_default_str();
    auto* demo = app.add_subcommand("demo", "the game plays itself in the window until someone touches it");
    std::vector<std::string> demo_games;
    bool demo_once = false;
    demo->add_option("GAME", demo_games, "only these games (as `tinsel demo --once` names them)");
    demo->add_flag("--once", demo_once, "headless: play every game once, one line each; 0 when all were finished");
    auto* timing = app.add_subcommand(
        "timing", "play in the window (the demo, or a .play script) and print frame times, scene changes and peak memory");
    std::vector<std::string> timing_games;
    std::string timing_play, timing_out, timing_size = "1280x720";
    double timing_seconds = 0;
    timing->add_option("GAME", timing_games, "the demo plays only these games (as `tinsel demo` names them)");
    timing->add_option("--play", timing_play, "play this script in the window instead of the demo")->option_text("FILE.play");
    timing->add_option("--seconds", timing_seconds, "stop after this much real time (the demo's default: 30)")
        ->check(CLI::Range(0.0, 86400.0))
        ->option_text("N");
    timing->add_option("--size", timing_size, "window size WIDTHxHEIGHT")->capture_default_str();
    timing->add_option("--out", timing_out, "write the figures to FILE too")->option_text("FILE");
    for (auto* sub : {play, check, shot, bench, monkey, demo, timing}) add_common(*sub);
    // Where the app starts: the window, a play script's `start` line and the demo alike.
    std::string start_scene;
    for (auto* on : {&app, play, demo, timing})
        on->add_option("--start", start_scene, "start the app at this scene (a name, e.g. KitchenSplash, or an index)")
            ->option_text("SCENE");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version end the parse as "errors" that succeed.
        if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) return app.exit(e);
        return usage_error(app, e.what());
    }

    tinsel::GameConfig config;
    config.content_dir = content_dir.empty() ? default_content() : fs::path(content_dir);
    if (!is_content(config.content_dir))
        return usage_error(app, "no game content in " + config.content_dir.string() +
                                    " (a content folder has scenes/table.json); give one with --content DIR");
    config.data_dir = data_dir;
    // Only the window plays with the player's saved progress; headless runs keep settings in
    // memory unless told where to keep them.
    bool headless = *play || *shot || *bench || *check || *monkey || (*demo && demo_once);
    config.fresh = fresh || (headless && data_dir.empty());
    // The demo and timing runs never play into a child's saved progress.
    if (*demo || *timing) config.fresh = config.fresh || data_dir.empty();
    if (seed >= 0) {
        config.seed = static_cast<std::uint64_t>(seed);
        config.seeded = true;
    }

    if (!start_scene.empty()) {
        if (*check || *shot || *bench || *monkey)
            return usage_error(app, "--start chooses where the app starts: the window, play, demo and timing take it");
        std::string why;
        auto found = tinsel::find_start_scene(config.content_dir, start_scene, &why);
        if (!found) {
            std::cerr << "tinsel: --start " << start_scene << ": " << why << "\n";
            return 2;
        }
        config.start = *found;
    }

    if (!record_file.empty() && (headless || *timing))
        return usage_error(app, "--record records a window session; it does not go with a subcommand");

    if (*bench) return tinsel::run_bench(config, std::cout);
    if (*monkey) {
        monkey_options.config = config;
        monkey_options.seed = seed >= 0 ? static_cast<std::uint64_t>(seed) : 1;
        if (!monkey_seeds.empty()) {
            unsigned long long a = 0, b = 0;
            char dash = 0, extra = 0;
            if (seed >= 0) return usage_error(app, "give --seed or --seeds, not both");
            if (std::sscanf(monkey_seeds.c_str(), "%llu%c%llu%c", &a, &dash, &b, &extra) != 3 || dash != '-' || b < a ||
                b - a > 100000)
                return usage_error(app, "--seeds takes A-B, two whole numbers with A <= B (at most 100000 apart), not \"" +
                                            monkey_seeds + "\"");
            monkey_options.seed = a;
            monkey_options.last_seed = b;
            monkey_options.config.seeded = true;
        }
        return tinsel::run_monkey(monkey_options, std::cout);
    }
    if (*demo && demo_once) {
        tinsel::DemoOptions options;
        options.config = config;
        options.config.quiet = true;
        options.only = demo_games;
        return tinsel::run_demo_once(options, std::cout);
    }
    if (*check) return tinsel::run_check(config.content_dir, std::cout) == 0 ? 0 : 1;

    if (*play) {
        tinsel::PlayOptions options;
        options.config = config;
        options.config.quiet = true;
        options.stats = play_stats;
        options.screenshot = [](tinsel::Game& game, const fs::path& out, std::string* error) {
            // The frame the script's viewport shows, bars and all.
            return tinsel::write_frame_png(game, out, game.input().width(), game.input().height(), error);
        };
        if (play_file == "-") {
            options.interactive = true;
            return tinsel::run_play(std::cin, std::cout, options);
        }
        std::error_code ec;
        if (fs::is_directory(play_file, ec))
            return usage_error(app, play_file + " is a folder; give one .play file (or - for standard input)");
        if (!fs::exists(play_file, ec)) return usage_error(app, "no such file: " + play_file);
        std::ifstream in(play_file);
        if (!in) return usage_error(app, "cannot open " + play_file + ": " + std::strerror(errno));
        return tinsel::run_play(in, std::cout, options);
    }

    if (*shot) {
        const auto size = tinsel::parse_frame_size(shot_size);
        if (!size) {
            std::cerr << "shot: bad --size \"" << shot_size << "\" (want WIDTHxHEIGHT, e.g. 960x720)\n";
            return 2;
        }
        config.quiet = true;
        tinsel::Game game(config);
        bool numeric = !shot_scene.empty() && shot_scene.find_first_not_of("0123456789") == std::string::npos;
        if (numeric) game.scenes().load(std::stoi(shot_scene));
        else game.scenes().load(shot_scene);
        int frames = std::max(1, static_cast<int>(shot_seconds * 60 + 0.5));
        for (int i = 0; i < frames; ++i) game.tick(1.0 / 60.0);
        if (game.scene().name().empty()) {
            std::cerr << "shot failed: scene \"" << shot_scene << "\" could not be loaded\n";
            return 1;
        }
        std::string error;
        game.input().set_viewport(size->first, size->second);
        if (!tinsel::write_frame_png(game, shot_out, size->first, size->second, &error)) {
            std::cerr << "shot failed: " << error << "\n";
            return 1;
        }
        return 0;
    }

    // Said before any play: a session that cannot be kept is not worth starting.
    std::unique_ptr<tinsel::SessionRecorder> recorder;
    if (!record_file.empty()) {
        std::string why;
        recorder = tinsel::SessionRecorder::open(record_file, &why);
        if (!recorder) {
            std::cerr << "tinsel: cannot record to " << record_file << ": " << why << "\n";
            return 2;
        }
        // A replay needs the seed; draw one when none was given.
        if (!config.seeded) {
            config.seed = std::random_device{}();
            config.seeded = true;
        }
        recorder->set_seed(config.seed);
        recorder->set_start(config.start);
        window_options.recorder = recorder.get();
    }

    tinsel::WindowTiming timing_figures;
    std::ofstream timing_file;
    if (*timing) {
        const auto size = tinsel::parse_frame_size(timing_size);
        if (!size) return usage_error(app, "bad --size \"" + timing_size + "\" (want WIDTHxHEIGHT, e.g. 1280x720)");
        if (!timing_play.empty() && !timing_games.empty())
            return usage_error(app, "--play plays its script; the demo's games do not go with it");
        if (!timing_out.empty()) {
            timing_file.open(timing_out);
            if (!timing_file) return usage_error(app, "cannot write " + timing_out + ": " + std::strerror(errno));
        }
        window_options.width = size->first;
        window_options.height = size->second;
        window_options.timing = &timing_figures;
        window_options.max_seconds = timing_seconds > 0 ? timing_seconds : timing_play.empty() ? 30 : 0;
        // Sounds are synthesised and mixed as for a player (their cost is part of a scene
        // change), into a device no one hears unless one was asked for.
        if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    auto timing_report = [&](int rc) {
        timing_figures.report(std::cout);
        if (timing_file.is_open()) {
            timing_figures.report(timing_file);
            if (!timing_file.flush()) {
                std::cerr << "tinsel: cannot write " << timing_out << "\n";
                return 1;
            }
        }
        return rc;
    };

    const char* no_display_line =
        "no display here: play headless with `tinsel play FILE.play` or take frames with "
        "`tinsel shot SCENE SECONDS OUT.png`\n";
    // No desktop to talk to: say so before SDL goes looking and prints its own complaints.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
        if (recorder) {
            std::error_code ec;
            fs::remove(record_file, ec);  // nothing was played
        }
        std::cerr << no_display_line;
        return 1;
    }

    if (*timing && !timing_play.empty()) {
        std::error_code ec;
        if (!fs::is_regular_file(timing_play, ec)) return usage_error(app, "no such file: " + timing_play);
        std::ifstream in(timing_play);
        if (!in) return usage_error(app, "cannot open " + timing_play + ": " + std::strerror(errno));
        tinsel::PlayOptions options;
        options.config = config;
        options.config.quiet = true;
        std::string error;
        // The script's report goes to standard error: standard output holds the figures.
        int rc = tinsel::run_window_play(in, std::cerr, options, window_options, &error);
        if (rc == tinsel::window_no_display) {
            std::cerr << no_display_line;
            return 1;
        }
        if (!error.empty()) std::cerr << "tinsel: " << error << "\n";
        return timing_report(rc);
    }

    // The window build: house adverts drawn by the game, pages through the desktop's opener.
    tinsel::Game game(config, std::make_unique<tinsel::HouseAdService>(),
                      std::make_unique<tinsel::SdlPageOpener>());
    if (recorder) recorder->set_settings(game.settings().values());
    game.scenes().load_start();
    std::unique_ptr<tinsel::DemoAutoplay> autoplay;
    if (*demo || *timing) {
        autoplay = std::make_unique<tinsel::DemoAutoplay>(game, config.seed, *timing ? timing_games : demo_games);
        window_options.autoplay = autoplay.get();
    }
    std::string error;
    int rc = tinsel::run_window(game, &error, window_options);
    if (rc == tinsel::window_no_display) {
        if (recorder) {
            std::error_code ec;
            fs::remove(record_file, ec);  // nothing was played
        }
        std::cerr << no_display_line;
        return 1;
    }
    if (rc != 0) std::cerr << "tinsel: " << error << "\n";
    if (rc == 0 && recorder) std::cerr << "tinsel: session recorded to " << record_file << "\n";
    if (*timing) return timing_report(rc);
    return rc;
}

}  // namespace
