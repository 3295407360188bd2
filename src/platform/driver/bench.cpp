#include "platform/driver/bench.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iomanip>
#include <ostream>
#include <vector>

namespace tinsel {

namespace {
using Clock = std::chrono::steady_clock;
double micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

long peak_rss_kib() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}
}  // namespace

int run_bench(const GameConfig& base, std::ostream& out) {
    GameConfig config = base;
    config.fresh = true;
    config.quiet = true;
    Game game(config);
    out << std::left << std::setw(22) << "scene" << std::right << std::setw(12) << "load us"
        << std::setw(12) << "reload us"
        << std::setw(14) << "frame med us" << std::setw(14) << "frame max us" << "\n";
    // The indexed scenes in their order, then the ones reached only by name (the kitchen family).
    std::vector<std::string> names;
    for (const auto& name : game.scenes().table())
        if (game.content().has_scene(name)) names.push_back(name);
    for (const auto& name : game.content().scene_names())
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    for (const auto& name : names) {
        game.scenes().load(name);
        auto t0 = Clock::now();
        game.tick(1.0 / 60);  // applies the load, starts the scene
        double load = micros(Clock::now() - t0);
        // Again, with the art sizes known: what a scene costs once its assets have been seen.
        game.scenes().load(name);
        t0 = Clock::now();
        game.tick(1.0 / 60);
        double reload = micros(Clock::now() - t0);
        std::vector<double> frames;
        // Two seconds of play: long enough for a steady median, short enough that a loading
        // screen entered by name, with no destination chosen, never reaches its load.
        constexpr int measured = 120;
        frames.reserve(measured);
        for (int f = 0; f < measured; ++f) {
            auto s = Clock::now();
            game.tick(1.0 / 60);
            frames.push_back(micros(Clock::now() - s));
            // A scene that moves on by itself (splash, loading screens) is measured until then.
            if (game.scenes().current_name() != name) break;
        }
        std::sort(frames.begin(), frames.end());
        out << std::left << std::setw(22) << name << std::right << std::fixed << std::setprecision(1)
            << std::setw(12) << load << std::setw(12) << reload << std::setw(14) << frames[frames.size() / 2] << std::setw(14)
            << frames.back() << "\n";
    }
    out << "peak memory: " << peak_rss_kib() << " KiB\n";
    return 0;
}

}  // namespace tinsel
