#pragma once
// Shared set-up for the runtime tests: fixture content folders and a headless frame clock.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/game/game.h"

namespace tinsel::testing {

constexpr double frame_dt = 1.0 / 60.0;

inline std::filesystem::path fixture_dir(const std::string& sub = "runtime") {
    return std::filesystem::path(TINSEL_SOURCE_DIR) / "tests/fixtures" / sub;
}

inline GameConfig fixture_config(const std::string& sub = "runtime") {
    GameConfig c;
    c.content_dir = fixture_dir(sub);
    c.fresh = true;
    c.quiet = true;
    c.strict = true;
    return c;
}

inline void run_frames(Game& game, int n) {
    for (int i = 0; i < n; ++i) game.tick(frame_dt);
}

/// An empty running scene built in code, installed at once.
inline Scene& fresh_scene(Game& game, const std::string& name = "Test") {
    return game.install_scene(std::make_unique<Scene>(game, name, -1));
}

}  // namespace tinsel::testing
