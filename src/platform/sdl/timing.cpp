/*
 * Times a window run from two calls: `stepped` starts a clock when a scene change is pending, and
 * `presented` stops it once the game's scene differs from the last one drawn. Each present also
 * adds the gap since the previous one to `frames_`. `finish` counts a change still open, so it has
 * to come before `report`, which turns the totals into text.
 */
#include "platform/sdl/timing.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iomanip>
#include <ostream>
#include <sstream>

#include <sys/resource.h>

#include "platform/game/game.h"

namespace tinsel {
namespace {
double ms_between(WindowTiming::Clock::time_point a, WindowTiming::Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}
}  // namespace

// While `asked_` is set, further steps leave the start time and the old scene's name alone, so a
// wait over many steps is timed whole.
void WindowTiming::stepped(Game& game) {
    // The request stays pending until the next step applies it, so a step that asked is seen here.
    if (!asked_ && game.scenes().has_pending()) {
        asked_ = true;
        asked_at_ = Clock::now();
        asked_from_ = game.scene().name();
    }
}

void WindowTiming::presented(Game& game) {
    const auto now = Clock::now();
    // The first present has nothing before it, so n presents give n - 1 frame times.
    if (presented_) frames_.push_back(ms_between(last_present_, now));
    presented_ = true;
    last_present_ = now;
    const Scene* scene = &game.scene();
    if (scene != drawn_scene_) {
        // `drawn_scene_` is null until the first present, so the opening scene isn't counted as a
        // change.
        if (asked_ && drawn_scene_) changes_.push_back({asked_from_, game.scene().name(), ms_between(asked_at_, now)});
        drawn_scene_ = scene;
        asked_ = false;
    } else if (asked_ && !game.scenes().has_pending()) {
        // The load was applied and failed (logged by the game): the scene stays, nothing to time.
        asked_ = false;
    }
}

void WindowTiming::finish() {
    if (asked_) ++unfinished_;
    asked_ = false;
}

int WindowTiming::frames_over(double ms) const {
    return static_cast<int>(std::count_if(frames_.begin(), frames_.end(), [ms](double f) { return f > ms; }));
}

int WindowTiming::changes_over(double ms) const {
    return static_cast<int>(std::count_if(changes_.begin(), changes_.end(), [ms](const Change& c) { return c.ms > ms; }));
}

double WindowTiming::frame_quantile(double q) const {
    if (frames_.empty()) return 0;
    std::vector<double> sorted = frames_;
    std::sort(sorted.begin(), sorted.end());
    // With 4 frames, q 0.5 gives rank 2, the second shortest; q 0 gives rank 0, raised to 1 below.
    const auto rank = static_cast<std::size_t>(std::ceil(std::clamp(q, 0.0, 1.0) * static_cast<double>(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

void WindowTiming::report(std::ostream& out) const {
    // A stream of its own keeps the fixed, one-decimal format from sticking to the caller's `out`.
    std::ostringstream s;
    s << std::fixed << std::setprecision(1);
    double total = 0;
    for (double f : frames_) total += f;
    s << "frames " << frames_.size() << " in " << total / 1000 << " s\n";
    s << "frame ms median " << frame_quantile(0.5) << " p99 " << frame_quantile(0.99) << " max "
      << frame_quantile(1.0) << "\n";
    s << "frames over 50 ms " << frames_over(50) << "\n";
    s << "scene changes over 50 ms " << changes_over(50) << " of " << changes_.size() << "\n";
    for (const Change& c : changes_) s << "scene change " << c.from << " -> " << c.to << " " << c.ms << " ms\n";
    if (unfinished_) s << "scene change asked for and not drawn before the end " << unfinished_ << "\n";
    s << "peak RSS " << peak_resident_mib() << " MiB\n";
    for (const std::string& g : games_) s << "game " << g << "\n";
    s << "audio " << audio_ << "\n";
    s << "renderer " << renderer_ << "\n";
    out << s.str();
}

double peak_resident_mib() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        // `stod` skips the padding and stops at the unit: 2048 kB gives 2 MiB.
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024;  // kB
    }
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) == 0) return static_cast<double>(usage.ru_maxrss) / 1024;  // kB on Linux
    return 0;
}

}  // namespace tinsel
