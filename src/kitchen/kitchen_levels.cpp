#include "kitchen/kitchen_levels.h"

#include <charconv>
#include <iterator>

#include "platform/services/random.h"
#include "platform/services/settings.h"

namespace {
/// One row of the level table: the levels up to `last` draw their customer count, seconds
/// between calls and seconds of patience from these ranges (upper bounds excluded).
struct LevelRow {
    int last;
    int customers_lo, customers_hi;
    int call_lo, call_hi;
    int bar_lo, bar_hi;
};

constexpr LevelRow rows[] = {
    {5, 5, 10, 20, 25, 30, 40},
    {10, 8, 12, 15, 20, 30, 40},
    {15, 12, 15, 10, 15, 30, 40},
    {20, 15, 20, 5, 10, 30, 40},
};
// The row that sets a level's parameters; a level past the table's end plays its hardest row.
const LevelRow& level_row(int level) {
    for (const LevelRow& r : rows)
        if (level <= r.last) return r;
    return rows[std::size(rows) - 1];
}

}  // namespace

LevelParameters draw_level_parameters(int level, tinsel::Random& random) {
    const LevelRow& r = level_row(level);
    LevelParameters p{};
    p.customers = random.range(r.customers_lo, r.customers_hi);
    p.call_time = random.range(r.call_lo, r.call_hi);
    p.bar_time = random.range(r.bar_lo, r.bar_hi);
    return p;
}

std::string level_key(const std::string& board, int n) { return board + std::to_string(n); }

std::string won_key(const std::string& board, int n) { return "won_" + level_key(board, n); }

std::optional<int> parse_level(const std::string& text) {
    int n = 0;
    const char* end = text.data() + text.size();
    auto [at, ec] = std::from_chars(text.data(), end, n);
    if (text.empty() || ec != std::errc() || at != end || n < 1) return std::nullopt;
    return n;
}

int lowest_not_won(const tinsel::Settings& settings, const std::string& board) {
    for (int n = 1; n <= board_levels; ++n)
        if (settings.get_int(won_key(board, n)) != 1) return n;
    return board_levels + 1;
}

void record_win(tinsel::Settings& settings, const std::string& board, int n) {
    // Past the board's end there is no button to open, and nothing for the hub to skip.
    if (n > board_levels) return;
    settings.set_int(won_key(board, n), 1);
    if (n < board_levels) settings.set_int(level_key(board, n + 1), 1);
}

int next_level(const tinsel::Settings& settings, const std::string& board, int n, bool won) {
    if (won) return n + 1;
    if (n < board_levels && settings.get_int(level_key(board, n + 1)) == 1) return n + 1;
    return n;
}

std::string home_board(const std::string& scene) {
    if (scene == "DonutKitchen") return "donut_";
    if (scene == "FishKitchen") return "Fish_";
    if (scene == "PizzaKitchen") return "pizza_";
    return "burger_";
}
