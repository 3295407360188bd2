#pragma once
#include <functional>
#include <iosfwd>
#include <string>

#include "platform/driver/play.h"

namespace tinsel {

class Game;

/// `run_window` result when SDL cannot open a display (no X/Wayland): the caller should point
/// the user at `tinsel play` / `tinsel shot` instead.
constexpr int window_no_display = 3;

class SessionRecorder;
class Autoplay;
class WindowTiming;

struct WindowOptions {
    bool fullscreen = false;  ///< open fullscreen whatever the settings say (`--fullscreen`)
    int max_frames = 0;       ///< > 0: close after that many frames (smoke tests, demos)
    /// Writes the session as a .play script (`--record`); not owned. Finished when the window closes.
    SessionRecorder* recorder = nullptr;
    /// Called at the top of every pass of the loop with its number, before events are read
    /// (tests push SDL events here).
    std::function<void(int)> before_frame = nullptr;
    /// Plays until a person's press, move or key takes over (`tinsel demo`); not owned.
    Autoplay* autoplay = nullptr;
    /// > 0: close after that many seconds of real time (`tinsel timing --seconds`).
    double max_seconds = 0;
    /// > 0 (both): open at this size instead of the stored one (timing runs compare alike).
    int width = 0, height = 0;
    /// Told of every step and presented frame (`tinsel timing`); not owned.
    WindowTiming* timing = nullptr;
};

/// Opens a resizable window at the size (and fullscreen state) stored in the game's settings
/// and plays `game` (already asked to load its first scene) in fixed 1/60 s steps as real time
/// passes (the same steps as `tinsel play`, so a recorded session replays exactly), with sound, until
/// the window is closed. Mouse and one finger drive the pointer; F11 or Alt+Enter toggle
/// desktop fullscreen; a minimised or hidden window neither ticks nor draws, it sleeps in
/// SDL_WaitEventTimeout. The size and fullscreen state are stored again as they change.
/// Returns 0 after a normal close, `window_no_display` without a display, 1 on any other
/// failure (with `*error`).
int run_window(Game& game, std::string* error = nullptr, const WindowOptions& options = {});

/// Runs a .play script (`run_play`) in a window: every step the script makes is drawn and
/// presented there, with sound, at most 60 a second, so the game plays exactly as headless while
/// the window shows it (`tinsel timing --play`). Closing the window (or `max_seconds` of real
/// time) stops the script. Returns `run_play`'s code, or `window_no_display` / 1 (with
/// `*error`) when the window cannot open.
int run_window_play(std::istream& script, std::ostream& out, PlayOptions options, const WindowOptions& window_options,
                    std::string* error = nullptr);

}  // namespace tinsel
