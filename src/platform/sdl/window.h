#pragma once
#include <functional>
#include <string>

#include "platform/input/input.h"

namespace tinsel {

class Game;

/// `run_window` result when SDL cannot open a display (no X/Wayland): the caller should point
/// the user at `tinsel play` / `tinsel shot` instead.
constexpr int window_no_display = 3;

class Autoplay;
class WindowTiming;

/// Told of a window session step by step (`--record` writes it as a .play script,
/// driver/record.h).
class WindowRecorder {
public:
    virtual ~WindowRecorder() = default;
    /// Before each step: the window's size in pixels.
    virtual void before_tick(int width, int height) = 0;
    /// An event dispatched in the running step.
    virtual void event(Input::Kind kind, Vec2 screen) = 0;
    /// A rewarded video ended just before the coming step.
    virtual void rewarded(bool watched) = 0;
    /// A key the game was handed in the running step ("escape").
    virtual void key(const std::string& name) = 0;
    /// After each step.
    virtual void after_tick() = 0;
    /// The window closes on `game`'s state; false (with `*error`) when the record cannot be
    /// finished.
    virtual bool close(Game& game, std::string* error) = 0;
};

struct WindowOptions {
    bool fullscreen = false;  ///< open fullscreen whatever the settings say (`--fullscreen`)
    int max_frames = 0;       ///< > 0: close after that many frames (smoke tests, demos)
    /// Writes the session down (`--record`); not owned. Closed when the window closes.
    WindowRecorder* recorder = nullptr;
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

}  // namespace tinsel
