#include "shell/PlayTime.h"

#include <algorithm>
#include <cmath>

namespace play_time {

namespace {
// Seconds counted but not stored yet: a write is a committed transaction, so not every frame.
constexpr double store_every = 5;

struct Unsaved : tinsel::RunObject {
    double seconds = 0;
};

// The stored count belongs to the day it was made on; another day starts at nothing.
void roll_day(tinsel::Game& game) {
    tinsel::Settings& s = game.settings();
    const int today = game.today();
    if (s.get_int(day_key) == today) return;
    s.set_int(day_key, today);
    s.set_int(used_key, 0);
    game.run_object<Unsaved>().seconds = 0;
}

// Once time is up the next scene change, wherever it was going, is the rest screen.
void rest_rule(tinsel::GameServices&, tinsel::SceneManager::Request& r) {
    tinsel::Game& game = tinsel::Game::current();
    // The app's start scene is let through: its own way on is what leads to rest.
    if (r.name == rest_scene || r.index == 0 || !time_up(game)) return;
    r.name = rest_scene;
    r.index = game.scenes().index_of(rest_scene);
    r.by_game = false;  // the rule's own way, not one the scene's scripts declare
}

[[maybe_unused]] const bool registered = [] {
    tinsel::SceneManager::add_load_rule(&rest_rule);
    return true;
}();
}  // namespace

void count(tinsel::Game& game, double seconds) {
    // With no limit nothing is counted (or stored).
    if (!(seconds > 0) || game.settings().get_int(limit_key) <= 0) return;
    roll_day(game);
    Unsaved& u = game.run_object<Unsaved>();
    u.seconds += seconds;
    if (u.seconds >= store_every) flush(game);
}

void flush(tinsel::Game& game) {
    Unsaved& u = game.run_object<Unsaved>();
    const double whole = std::floor(u.seconds);
    if (whole < 1) return;
    roll_day(game);
    tinsel::Settings& s = game.settings();
    s.set_int(used_key, static_cast<int>(std::min<double>(s.get_int(used_key) + whole, 86400)));
    u.seconds -= whole;
}

double used(tinsel::Game& game) {
    const tinsel::Settings& s = game.settings();
    const double stored = s.get_int(day_key) == game.today() ? s.get_int(used_key) : 0;
    return stored + game.run_object<Unsaved>().seconds;
}

bool time_up(tinsel::Game& game) {
    const tinsel::Settings& s = game.settings();
    const int limit = s.get_int(limit_key);
    if (limit <= 0 || s.get_int(lifted_key) == game.today()) return false;
    return used(game) >= limit * 60.0;
}

void set_limit(tinsel::Game& game, int minutes) {
    const bool known = std::find(std::begin(choices), std::end(choices), minutes) != std::end(choices);
    game.settings().set_int(limit_key, known ? minutes : 0);
    // A limit chosen now holds now, even on a day the grown-up let play go on.
    game.settings().set_int(lifted_key, 0);
}

void lift_for_today(tinsel::Game& game) { game.settings().set_int(lifted_key, game.today()); }

}  // namespace play_time
