#pragma once
#include <memory>
#include <string>

#include "platform/sdl/window.h"

namespace tinsel {

class Game;

/// A window that shows the steps someone else makes (`tinsel timing --play` runs a .play script
/// in one, driver/window_play.h): it opens at the first step and draws and presents every step,
/// with sound, at most 60 a second, holding the old scene still while a new one gets ready.
/// Made of the same pieces as `run_window`'s loop, in window.cpp.
class SteppedWindow {
public:
    SteppedWindow(const WindowOptions& options, std::string* error);
    ~SteppedWindow();
    SteppedWindow(const SteppedWindow&) = delete;
    SteppedWindow& operator=(const SteppedWindow&) = delete;
    /// After each step of `game`: false stops the steps (the window was closed or could not
    /// open, or `max_seconds` of real time are up).
    bool after_step(Game& game);
    /// Lets go of the window: 0, or `window_no_display` / 1 (with `*error`) when it could not open.
    int close();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace tinsel
