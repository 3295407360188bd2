#pragma once
#include <SDL.h>

namespace tinsel {

class Settings;

/// The smallest window: the stage at half its 1280 x 720 size, where every button is still
/// big enough for a child's finger.
constexpr int min_window_width = 640, min_window_height = 360;
constexpr int default_window_width = 1280, default_window_height = 720;

/// Stored settings keys of the window (window pixels; fullscreen 0 or 1).
constexpr const char* window_width_key = "window_width";
constexpr const char* window_height_key = "window_height";
constexpr const char* window_fullscreen_key = "window_fullscreen";

/// The window's size when not fullscreen, and whether it is fullscreen.
struct WindowGeometry {
    int width = default_window_width, height = default_window_height;
    bool fullscreen = false;
    friend bool operator==(const WindowGeometry&, const WindowGeometry&) = default;
};

/// The window to open: the stored geometry (1280 x 720 windowed when none is stored or it is
/// nonsense), no larger than the display's usable area and no smaller than the minimum.
/// A display size <= 0 is unknown and does not limit.
WindowGeometry restore_window_geometry(const Settings& settings, int display_width, int display_height);
/// Stores the geometry; only values that changed are written (each write is committed).
void store_window_geometry(Settings& settings, const WindowGeometry& geometry);

enum class WindowCommand { None, ToggleFullscreen, Escape };
/// What a key press asks of the window: F11 or Alt+Enter toggle fullscreen; Esc leaves
/// fullscreen and pauses the game screen. Key repeats and releases ask nothing, so holding the
/// key does not make the screen flicker.
WindowCommand window_command(const SDL_KeyboardEvent& key);

}  // namespace tinsel
