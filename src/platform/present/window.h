#pragma once
#include <string>

namespace tinsel {

class Game;

/// `run_window` result when SDL cannot open a display (no X/Wayland): the caller should point
/// the user at `tinsel play` / `tinsel shot` instead.
constexpr int window_no_display = 3;

/// Opens a resizable 1280x720 window and plays `game` (already asked to load its first scene)
/// on real time, with sound, until the window is closed. Mouse and one finger drive the
/// pointer. Returns 0 after a normal close, `window_no_display` without a display, 1 on any
/// other failure (with `*error`). `max_frames` > 0 closes it after that many frames (smoke
/// tests, demos).
int run_window(Game& game, std::string* error = nullptr, int max_frames = 0);

}  // namespace tinsel
