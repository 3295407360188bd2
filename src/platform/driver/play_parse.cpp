/*
 * Splits a raw script line into words and turns single words into checked numbers. The numeric
 * readers build on number, apart from setting_value's exact integer path, and they test the range
 * before any cast to a narrower type. A refused word ends in a ScriptError that opens with the
 * line number from where. Nothing here keeps state between calls. format_number goes the other
 * way, from a double to the short text that reports show.
 */
#include "platform/driver/play_parse.h"

#include <charconv>
#include <cmath>
#include <iomanip>
#include <sstream>

namespace tinsel::play_script {

std::string trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

Line parse_line(int number, const std::string& raw) {
    std::string text = raw;
    // An editor's UTF-8 byte order mark before the first command is no part of it.
    if (number == 1 && text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    auto hash = text.find('#');
    // '#' starts a comment unless it is part of a path such as Character1/#1.
    while (hash != std::string::npos && hash > 0 && text[hash - 1] == '/') hash = text.find('#', hash + 1);
    // `tap Character1/#1 # go` skips the first '#', which follows a '/', and is cut at the second.
    // A line with only a comment ends up with no words.
    if (hash != std::string::npos) text = text.substr(0, hash);
    text = trim(text);
    Line line{number, {}, text};
    std::istringstream in(text);
    for (std::string w; in >> w;) line.words.push_back(w);
    return line;
}

std::string where(const Line& line) { return "line " + std::to_string(line.number) + ": "; }

double number(const std::string& w, const Line& line) {
    double v = 0;
    try {
        std::size_t used = 0;
        v = std::stod(w, &used);
        // stod stops at the first character it cannot use: "12px" gives 12 with used = 2, and only
        // this length check refuses it.
        if (used != w.size()) throw std::invalid_argument(w);
    } catch (const std::exception&) {
        throw ScriptError(where(line) + "\"" + w + "\" is not a number");
    }
    // stod accepts "nan", and a NaN would slip through the < and > tests in ranged.
    if (!std::isfinite(v)) throw ScriptError(where(line) + "\"" + w + "\" is not a finite number");
    return v;
}

namespace {

std::string range_text(double lo, double hi) {
    std::ostringstream s;
    s << lo << " to " << hi;
    return s.str();
}

}  // namespace

double ranged(const std::string& w, const Line& line, const char* what, double lo, double hi) {
    double v = number(w, line);
    if (v < lo || v > hi) throw ScriptError(where(line) + what + " must be from " + range_text(lo, hi) + ", not " + w);
    return v;
}

long long whole(const std::string& w, const Line& line, const char* what, long long lo, long long hi) {
    double v = number(w, line);
    if (v != std::floor(v)) throw ScriptError(where(line) + what + " must be a whole number, not " + w);
    if (v < static_cast<double>(lo) || v > static_cast<double>(hi))
        throw ScriptError(where(line) + what + " must be from " + std::to_string(lo) + " to " + std::to_string(hi) + ", not " + w);
    return static_cast<long long>(v);
}

std::int64_t setting_value(const std::string& w, const Line& line) {
    std::int64_t v = 0;
    // Read as an integer first, since a double would round large values. "1e3" stops at the 'e'
    // and falls through to whole.
    auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (ec == std::errc() && end == w.data() + w.size()) return v;
    constexpr long long exact = 1LL << 53;
    return whole(w, line, "a setting", -exact, exact);
}

double coordinate(const std::string& w, const Line& line) {
    return ranged(w, line, "a position", -max_coordinate, max_coordinate);
}

int seconds_to_frames(const std::string& w, const Line& line, const char* what) {
    // Rounds to the nearest frame: 0.01 s is 0.6 and becomes 1, 0.008 s is 0.48 and becomes 0.
    return static_cast<int>(std::llround(ranged(w, line, what, 0, max_seconds) * 60));
}

std::string format_number(double v) {
    // Without this, -1e-7 would print as "-0".
    if (std::abs(v) < 5e-7) v = 0;
    std::ostringstream s;
    s << std::fixed << std::setprecision(6) << v;
    std::string out = s.str();
    out.erase(out.find_last_not_of('0') + 1);
    if (!out.empty() && out.back() == '.') out.pop_back();
    return out;
}

}  // namespace tinsel::play_script
