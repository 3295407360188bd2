#pragma once
#include <optional>
#include <string>

namespace tinsel {
class Random;
class Settings;
}  // namespace tinsel

// The kitchens' levels: the level table, and the progression stored on the level boards.
//
// A board is named by its level-key prefix: "" for the burger level screen's bare numbers,
// "Fish_", "pizza_", "donut_", "burger_" for the kitchen choice. Level n's button reads the key
// prefix + n (open at 1); a won level is remembered under "won_" + that key.

/// The levels each board shows.
constexpr int board_levels = 20;

/// What a level plays with, drawn from its level table row.
struct LevelParameters {
    int customers, call_time, bar_time;
};
LevelParameters draw_level_parameters(int level, tinsel::Random& random);

/// The stored key of level n's button on `board` ("Fish_3"; "3" on the burger level screen).
std::string level_key(const std::string& board, int n);
/// The stored key that reads 1 once level n of `board` is won ("won_Fish_3", "won_3").
std::string won_key(const std::string& board, int n);

/// A level number written as decimal text (1 or more); nullopt for anything else.
std::optional<int> parse_level(const std::string& text);

/// The level a kitchen entered without a board plays: the lowest of the board's levels not yet
/// won, or the first past its end once all of them are.
int lowest_not_won(const tinsel::Settings& settings, const std::string& board);

/// Level n of `board` is won: it is remembered as won, and the next level's button opens, up to
/// the board's last. Each key is committed as it is set.
void record_win(tinsel::Settings& settings, const std::string& board, int n);

/// The level the next-level button plays after level n: the next one when it is open (won just
/// now, or opened before), otherwise level n again.
int next_level(const tinsel::Settings& settings, const std::string& board, int n, bool won);

/// The board whose record a kitchen entered without a board uses ("donut_" for "DonutKitchen").
std::string home_board(const std::string& scene);
