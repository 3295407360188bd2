// What the window remembers and which keys it answers, without opening one; and its icon.
#include "platform/sdl/window_state.h"

#include <gtest/gtest.h>

#include "platform/media/svg.h"
#include "platform/services/settings.h"

using namespace tinsel;

namespace {

// Counts committed writes, so unchanged values cost none.
class CountingSettings : public MemorySettings {
public:
    // The count works only because the int writes made by store_window_geometry arrive here; the
    // value is still passed on, so reading it back behaves as usual.
    void set_int64(const std::string& key, std::int64_t value) override {
        ++writes;
        MemorySettings::set_int64(key, value);
    }
    int writes = 0;
};

}  // namespace

TEST(WindowState, GeometryIsRestoredAsStoredWithinTheDisplayAndTheMinimum) {
    struct Case {
        const char* what;
        int width, height, fullscreen;  // stored; width < 0: nothing stored
        int display_w, display_h;
        WindowGeometry want;
    };
    // The display limit is applied before the 640x360 minimum, so the minimum wins: a 600x300
    // display still gives 640x360. Stored sizes of 0 and -5 fall back to 1280x720, while a
    // fullscreen value of 7 counts as on. A display reported as 0x0 sets no upper limit, so
    // 3000x2000 survives.
    const Case cases[] = {
        {"nothing stored", -1, 0, 0, 1920, 1080, {1280, 720, false}},
        {"a phone-shaped window", 1560, 720, 0, 1920, 1080, {1560, 720, false}},
        {"a tablet-shaped fullscreen", 960, 720, 1, 1920, 1080, {960, 720, true}},
        {"saved on a bigger monitor", 2560, 1440, 0, 1366, 738, {1366, 738, false}},
        {"smaller than the minimum", 200, 100, 0, 1920, 1080, {640, 360, false}},
        {"nonsense", 0, -5, 7, 1920, 1080, {1280, 720, true}},
        {"unknown display", 3000, 2000, 0, 0, 0, {3000, 2000, false}},
        {"a display below the minimum", 1280, 720, 0, 600, 300, {640, 360, false}},
        {"default on a small display", -1, 0, 0, 1024, 600, {1024, 600, false}},
    };
    for (const Case& k : cases) {
        MemorySettings s;
        // A width of 0 is still stored, so the "nonsense" row tests bad stored values and not
        // missing ones.
        if (k.width >= 0) {
            s.set_int("window_width", k.width);
            s.set_int("window_height", k.height);
            s.set_int("window_fullscreen", k.fullscreen);
        }
        EXPECT_EQ(restore_window_geometry(s, k.display_w, k.display_h), k.want) << k.what;
    }
}

TEST(WindowState, StoredGeometryComesBackAndUnchangedValuesAreNotWrittenAgain) {
    CountingSettings s;
    const WindowGeometry g{1560, 720, true};
    store_window_geometry(s, g);
    // One write each for width, height and fullscreen.
    EXPECT_EQ(s.writes, 3);
    EXPECT_EQ(restore_window_geometry(s, 1920, 1080), g);
    EXPECT_EQ(s.get_int("window_width"), 1560);
    EXPECT_EQ(s.get_int("window_height"), 720);
    EXPECT_EQ(s.get_int("window_fullscreen"), 1);

    store_window_geometry(s, g);
    EXPECT_EQ(s.writes, 3);
    store_window_geometry(s, {1560, 720, false});  // F11 back to a window
    // Only the fullscreen value differs from what is stored, so the count goes from 3 to 4.
    EXPECT_EQ(s.writes, 4);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(restore_window_geometry(s, 1920, 1080), (WindowGeometry{1560, 720, false}));
}

TEST(WindowState, F11AndAltEnterToggleFullscreenEscPausesOtherKeysDoNothing) {
    // Builds a key event by hand, so no SDL event queue or window is involved; the defaults
    // describe a first press without modifiers.
    auto key = [](SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint32 type = SDL_KEYDOWN, Uint8 repeat = 0) {
        SDL_KeyboardEvent e{};
        e.type = type;
        // Derived from the type so that the two fields never contradict each other.
        e.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.repeat = repeat;
        e.keysym.sym = sym;
        e.keysym.mod = mod;
        return e;
    };
    struct Case {
        const char* what;
        SDL_KeyboardEvent event;
        WindowCommand want;
    };
    // The keypad row adds Num Lock to Alt, so the modifiers must be tested by bit and not by
    // equality. Repeats give None because a held F11 would otherwise flip the window back and
    // forth.
    const Case cases[] = {
        {"F11", key(SDLK_F11), WindowCommand::ToggleFullscreen},
        {"Alt+Enter", key(SDLK_RETURN, KMOD_LALT), WindowCommand::ToggleFullscreen},
        {"AltGr+Enter", key(SDLK_RETURN, KMOD_RALT), WindowCommand::ToggleFullscreen},
        {"Alt+keypad Enter", key(SDLK_KP_ENTER, KMOD_LALT | KMOD_NUM), WindowCommand::ToggleFullscreen},
        {"Enter alone", key(SDLK_RETURN), WindowCommand::None},
        {"Ctrl+Enter", key(SDLK_RETURN, KMOD_LCTRL), WindowCommand::None},
        {"Alt alone", key(SDLK_LALT, KMOD_LALT), WindowCommand::None},
        {"F11 held (repeat)", key(SDLK_F11, KMOD_NONE, SDL_KEYDOWN, 1), WindowCommand::None},
        {"F11 released", key(SDLK_F11, KMOD_NONE, SDL_KEYUP), WindowCommand::None},
        {"F", key(SDLK_f), WindowCommand::None},
        {"Esc", key(SDLK_ESCAPE), WindowCommand::Escape},
        {"Esc held (repeat)", key(SDLK_ESCAPE, KMOD_NONE, SDL_KEYDOWN, 1), WindowCommand::None},
    };
    for (const Case& k : cases) EXPECT_EQ(window_command(k.event), k.want) << k.what;
}

TEST(WindowState, TheIconIsDrawnFromTheGamesArtOnATransparentCorner) {
    std::string error;
    const PixelImage icon =
        rasterise_svg(std::filesystem::path(TINSEL_SOURCE_DIR) / "content/icon/tinsel.svg", 128, 128, &error);
    // The checks below read pixels, so an image that failed to load stops the test here with its
    // reason.
    ASSERT_FALSE(icon.empty()) << error;
    // Alpha is the top byte of a pixel: 0xFF000000 >> 24 is 255, fully opaque.
    auto alpha = [&](int x, int y) { return icon.at(x, y) >> 24; };
    EXPECT_EQ(alpha(0, 0), 0u);  // rounded tile: the corners show the desktop
    EXPECT_EQ(alpha(127, 127), 0u);
    EXPECT_EQ(alpha(64, 64), 255u);
    // Only 20 pixels from the left edge at mid-height and still opaque, so the transparency
    // belongs to the corners and is not a wide margin.
    EXPECT_EQ(alpha(20, 64), 255u);
}
