#pragma once
#include <string>

namespace tinsel {

class Game;

/// `run_window` result when SDL cannot open a display (no X/Wayland): the caller should point
/// the user at `tinsel play` / `tinsel shot` instead.
constexpr int window_no_display = 3;

struct WindowOptions {
    bool fullscreen = false;  ///< open fullscreen whatever the settings say (`--fullscreen`)
    int max_frames = 0;       ///< > 0: close after that many frames (smoke tests, demos)
};

/// Opens a resizable window at the size (and fullscreen state) stored in the game's settings
/// and plays `game` (already asked to load its first scene) on real time, with sound, until
/// the window is closed. Mouse and one finger drive the pointer; F11 or Alt+Enter toggle
/// desktop fullscreen; a minimised or hidden window neither ticks nor draws, it sleeps in
/// SDL_WaitEventTimeout. The size and fullscreen state are stored again as they change.
/// Returns 0 after a normal close, `window_no_display` without a display, 1 on any other
/// failure (with `*error`).
int run_window(Game& game, std::string* error = nullptr, const WindowOptions& options = {});

}  // namespace tinsel
