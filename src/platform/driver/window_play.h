#pragma once
#include <iosfwd>
#include <string>

#include "platform/driver/play.h"
#include "platform/sdl/stepped_window.h"

namespace tinsel {

/// Runs a .play script (`run_play`) in a window: every step the script makes is drawn and
/// presented there, with sound, at most 60 a second, so the game plays exactly as headless while
/// the window shows it (`tinsel timing --play`). Closing the window (or `max_seconds` of real
/// time) stops the script. Returns `run_play`'s code, or `window_no_display` / 1 (with
/// `*error`) when the window cannot open.
int run_window_play(std::istream& script, std::ostream& out, PlayOptions options, const WindowOptions& window_options,
                    std::string* error = nullptr);

}  // namespace tinsel
