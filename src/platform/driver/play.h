#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>

#include "platform/game/game.h"

namespace tinsel {

/// Options of one `tinsel play` run.
struct PlayOptions {
    GameConfig config;
    /// Renders the current frame to a PNG (the window layer supplies it); false + error on failure.
    std::function<bool(Game&, const std::filesystem::path&, std::string*)> screenshot;
    /// Interactive: answer each line as it arrives and flush (stdin mode).
    bool interactive = false;
    /// Frames the whole run may take; 0 for no limit. Past it the run stops as on a broken line
    /// (the fuzzer's guard against scripts that would play for hours).
    std::uint64_t max_frames = 0;
    /// Called after every step with the game (a window draws it there); false stops the run
    /// as on a broken line. Null headless.
    std::function<bool(Game&)> after_tick;
    /// Called before each frame's tick (the benchmarks count what a frame allocates).
    std::function<void(Game&)> before_tick;
    /// Ends the report with a line of figures: frames, mean time per frame, speed against real time.
    bool stats = false;
};

/// Runs a .play script (docs/play-language.md) against a headless game at 60 frames a second.
/// Writes `print` answers and failed expectations to `out`, ends with "N passed, M failed".
/// Returns 0 when every expectation held, 1 when one failed, 2 when the script stopped on a
/// malformed line or an unknown name.
int run_play(std::istream& in, std::ostream& out, const PlayOptions& options);

}  // namespace tinsel
