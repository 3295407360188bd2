#pragma once
// The lines of a .play script and the numbers in them: every number is checked for kind and
// range before use (the ranges are listed in docs/play-language.md), so no count wraps, no cast
// overflows and no wait runs for years.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace tinsel::play_script {

constexpr double frame_time = 1.0 / 60.0;

constexpr double max_coordinate = 1e6;      // world units, for points and offsets
constexpr double max_seconds = 3600;        // one wait, one tapall gap
constexpr long long max_frames = 216000;    // one `frames`: an hour at 60 Hz
constexpr long long max_repeat = 100000;    // one `repeat` count
constexpr int max_repeat_depth = 100;       // `repeat` blocks inside each other
constexpr long long max_drag_steps = 10000;
constexpr double max_scrub_points = 1e6;

/// A line the script cannot run: stops the run.
struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Line {
    int number;
    std::vector<std::string> words;
    std::string text;  // without comment, trimmed
};

std::string trim(const std::string& s);
Line parse_line(int number, const std::string& raw);
/// "line N: ", the start of every report about a line.
std::string where(const Line& line);

/// Any finite number ("nan", "inf" and 1e999 are refused).
double number(const std::string& w, const Line& line);
/// A number in [lo, hi]; `what` names it in the error ("wait seconds").
double ranged(const std::string& w, const Line& line, const char* what, double lo, double hi);
/// A whole number in [lo, hi].
long long whole(const std::string& w, const Line& line, const char* what, long long lo, long long hi);
/// A stored setting: any 64-bit integer, written out exactly ("9007199254740993"), or a whole
/// number in another form ("1e3") within the doubles' exact range.
std::int64_t setting_value(const std::string& w, const Line& line);
/// A world position or offset.
double coordinate(const std::string& w, const Line& line);
/// Seconds of game time as whole frames at 60 Hz.
int seconds_to_frames(const std::string& w, const Line& line, const char* what);

/// Up to 6 decimals, no trailing zeros ("0.5", "3", "0.016667").
std::string format_number(double v);

}  // namespace tinsel::play_script
