#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace tinsel {

class Game;

/// Reads a frame size "WIDTHxHEIGHT" ("960x720"); nothing for a malformed or out-of-range size.
std::optional<std::pair<int, int>> parse_frame_size(const std::string& text);

/// Draws the game's current frame with SDL's software renderer (no display needed) through the
/// same drawing code as the window, and writes it as a w x h PNG. False (and `*error`) when
/// the size is bad or the file cannot be written.
bool write_frame_png(Game& game, const std::filesystem::path& out, int w, int h,
                     std::string* error = nullptr);

}  // namespace tinsel
