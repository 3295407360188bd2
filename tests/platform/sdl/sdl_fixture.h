#pragma once
#include <filesystem>

#include "platform/game/game.h"

namespace tinsel {

/// A fresh, quiet game over the drawing and sound tests' own small content folder.
inline GameConfig present_fixture() {
    GameConfig c;
    c.content_dir = std::filesystem::path(TINSEL_SOURCE_DIR) / "tests/fixtures/sdl";
    c.fresh = true;
    c.quiet = true;
    return c;
}

}  // namespace tinsel
