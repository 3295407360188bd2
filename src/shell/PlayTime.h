#pragma once
#include "platform/game/game.h"

/// The grown-ups' daily play-time limit (off, 15, 30, 45 or 60 minutes, stored). Time counts
/// while a game screen is shown and not paused (`count`, from the screens' pause); menus and
/// the rest screen do not count. Once the limit is used up the game being played goes on to
/// its end, and the next scene change leads to the rest screen instead; only the grown-ups'
/// gate there lets play go on, for the rest of that day. A new day starts the count afresh.
namespace play_time {

/// Stored settings: the limit in minutes (0 is off), the seconds played on `day_key`'s day,
/// and the day the gate last let play go on.
constexpr const char* limit_key = "playtime_limit";
constexpr const char* used_key = "playtime_used";
constexpr const char* day_key = "playtime_day";
constexpr const char* lifted_key = "playtime_lifted_day";
/// The limits a grown-up may choose, in minutes.
constexpr int choices[] = {0, 15, 30, 45, 60};
constexpr const char* rest_scene = "Rest";

/// Adds `seconds` of play (stored every few seconds of play, and by `flush`).
void count(tinsel::Game& game, double seconds);
/// Stores what `count` has not stored yet.
void flush(tinsel::Game& game);
/// Seconds played today.
double used(tinsel::Game& game);
/// The limit is set, used up today, and not lifted for today.
bool time_up(tinsel::Game& game);
/// Sets the limit (one of `choices`; anything else is off).
void set_limit(tinsel::Game& game, int minutes);
/// Play goes on for the rest of today (the gate passed on the rest screen).
void lift_for_today(tinsel::Game& game);

}  // namespace play_time
