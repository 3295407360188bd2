#include "platform/driver/window_play.h"

namespace tinsel {

int run_window_play(std::istream& script, std::ostream& out, PlayOptions options, const WindowOptions& window_options,
                    std::string* error) {
    // The script's own game is made inside the run; the window opens at its first step.
    SteppedWindow window(window_options, error);
    options.after_tick = [&window](Game& game) { return window.after_step(game); };
    const int rc = run_play(script, out, options);
    if (int open_code = window.close(); open_code != 0) return open_code;
    return rc;
}

}  // namespace tinsel
