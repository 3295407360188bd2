/*
 * Turns stored settings into a window size and back, and key events into window commands.
 * Restoring starts from the defaults, takes the stored size, then limits it to the display and the
 * minimum. Nothing here touches an SDL window; callers apply the results.
 */
#include "platform/sdl/window_state.h"

#include <algorithm>

#include "platform/services/settings.h"

namespace tinsel {

WindowGeometry restore_window_geometry(const Settings& settings, int display_width, int display_height) {
    WindowGeometry g;
    const int w = settings.get_int(window_width_key), h = settings.get_int(window_height_key);
    // One bad value discards both, so a stored width never pairs with a default height.
    if (w > 0 && h > 0) {
        g.width = w;
        g.height = h;
    }
    g.fullscreen = settings.get_int(window_fullscreen_key) != 0;
    // A window saved on a bigger monitor must still fit this one, title bar and all.
    if (display_width > 0) g.width = std::min(g.width, display_width);
    if (display_height > 0) g.height = std::min(g.height, display_height);
    // The minimum comes last and wins: a usable width of 600 cuts 1280 to 600, then this raises it
    // to 640.
    g.width = std::max(g.width, min_window_width);
    g.height = std::max(g.height, min_window_height);
    return g;
}

void store_window_geometry(Settings& settings, const WindowGeometry& g) {
    auto put = [&](const char* key, int value) {
        // The has() test makes a missing key get written even when get_int already answers with
        // the same value.
        if (!settings.has(key) || settings.get_int(key) != value) settings.set_int(key, value);
    };
    put(window_width_key, g.width);
    put(window_height_key, g.height);
    put(window_fullscreen_key, g.fullscreen ? 1 : 0);
}

WindowCommand window_command(const SDL_KeyboardEvent& key) {
    if (key.type != SDL_KEYDOWN || key.repeat) return WindowCommand::None;
    const SDL_Keycode k = key.keysym.sym;
    const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
    if (k == SDLK_F11 || (alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER))) return WindowCommand::ToggleFullscreen;
    if (k == SDLK_ESCAPE) return WindowCommand::Escape;
    return WindowCommand::None;
}

}  // namespace tinsel
