#pragma once
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <map>
#include <set>
#include <optional>
#include <string>
#include <vector>

#include "platform/game/game.h"

namespace tinsel {

/// One row of the stored-value rules (content/stored_values.json): keys matching `pattern`
/// (`*` matches any run of characters) must hold one of `values`, or lie in [min, max].
struct StoredValueRule {
    std::string pattern;
    std::vector<long long> values;
    std::optional<long long> min, max;
};

/// What the monkey is told about a game (content/monkey.json).
struct MonkeyRules {
    /// First match wins.
    std::vector<StoredValueRule> stored_values;
    /// Scenes only ever entered from another one that sets them up (a loading screen needs its
    /// destination): the monkey starts from that scene instead, and gets there as a child does.
    std::map<std::string, std::string> start_from;
    /// Scenes whose way out appears only once their game is done (the play-throughs finish
    /// them): there the monkey asks only that something stays to press or drag.
    std::set<std::string> leave_when_finished;
    /// Scenes that hold a child on purpose (a rest screen): their way out is a control that
    /// opens the grown-ups' gate.
    std::set<std::string> left_by_grown_ups;
};

/// Reads content/monkey.json; a malformed file gives `*error`.
MonkeyRules read_monkey_rules(const std::filesystem::path& file, std::string* error);
/// `*` matches any run of characters, everything else itself.
bool key_matches(std::string_view pattern, std::string_view key);
/// Why `value` is not valid for `key` ("" when it is, or when no rule names the key).
std::string stored_value_problem(const std::vector<StoredValueRule>& rules, const std::string& key, long long value);

/// Options of one `tinsel monkey` run (README, "The monkey").
struct MonkeyOptions {
    GameConfig config;
    std::uint64_t seed = 1;
    /// With `--seeds A-B`: every seed from `seed` to this one, each a run of its own.
    std::uint64_t last_seed = 0;
    /// Pointer events (presses, moves, releases) per starting scene.
    long long events = 1000;
    /// Starting scenes; empty means every scene of the table that has a file.
    std::vector<std::string> scenes;
    /// Pointer events one scene may hold the monkey before it must show a way out.
    long long trap_events = 2000;
};

/// Plays seeded random presses, moves, drags and releases inside the visible frame, starting
/// from each scene in turn and following the game wherever it goes. After every frame the game
/// must have ticked without an exception or a logged error, and every stored value written
/// must obey the rules; every scene the monkey stays in must show a way out (a timer that moves
/// on, or an enabled control whose press loads a scene). Writes one line per scene and per
/// failure; returns 0 when nothing failed, 1 when something did, 2 when it could not run.
int run_monkey(const MonkeyOptions& options, std::ostream& out);

}  // namespace tinsel
