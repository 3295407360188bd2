#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

struct SDL_Surface;
struct SDL_Renderer;

namespace tinsel {

class Game;
class Renderer;

/// Reads a frame size "WIDTHxHEIGHT" ("960x720"); nothing for a malformed or out-of-range size.
std::optional<std::pair<int, int>> parse_frame_size(const std::string& text);

/// Draws the game's current frame with SDL's software renderer (no display needed) through the
/// same drawing code as the window, and writes it as a w x h PNG. False (and `*error`) when
/// the size is bad or the file cannot be written.
bool write_frame_png(Game& game, const std::filesystem::path& out, int w, int h,
                     std::string* error = nullptr);

/// Frames of one run written as PNGs (`screenshot` in a .play): one renderer kept from shot to
/// shot while the game and the size stay, so each picture is rasterised once a run.
class FrameShooter {
public:
    FrameShooter();
    ~FrameShooter();
    FrameShooter(const FrameShooter&) = delete;
    FrameShooter& operator=(const FrameShooter&) = delete;
    /// As `write_frame_png`.
    bool shoot(Game& game, const std::filesystem::path& out, int w, int h, std::string* error = nullptr);

private:
    void drop();
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    const Game* game_ = nullptr;
    std::uint64_t frame_ = 0;
};

}  // namespace tinsel
