/*
 * Draws one frame of a game into memory with SDL's software renderer and saves it as a PNG, so no
 * window is needed. `parse_frame_size` reads a size such as "1280x720", and `write_frame_png`
 * checks the same limits again for callers that bring their own numbers.
 */
#include "platform/present/shot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/present/renderer.h"
#include "platform/game/game.h"

namespace tinsel {

// At this limit the 32-bit surface alone takes 8192 * 8192 * 4 bytes, or 256 MiB.
constexpr int max_frame_side = 8192;

std::optional<std::pair<int, int>> parse_frame_size(const std::string& text) {
    int w = 0, h = 0;
    char x = 0;
    std::size_t used = 0;
    // Keeps out the signs and spaces that %d would accept, as in "+640x480".
    if (text.find_first_not_of("0123456789xX") != std::string::npos) return std::nullopt;
    // `used` must reach the end of the text: "640x480x2" fills all three fields but leaves "x2"
    // over.
    if (std::sscanf(text.c_str(), "%d%c%d%zn", &w, &x, &h, &used) != 3 || used != text.size()) return std::nullopt;
    if ((x != 'x' && x != 'X') || w <= 0 || h <= 0 || w > max_frame_side || h > max_frame_side) return std::nullopt;
    return std::pair{w, h};
}

bool write_frame_png(Game& game, const std::filesystem::path& out, int w, int h, std::string* error) {
    auto fail = [&](std::string text) {
        if (error) *error = std::move(text);
        return false;
    };
    if (w <= 0 || h <= 0 || w > max_frame_side || h > max_frame_side)
        return fail("bad frame size " + std::to_string(w) + "x" + std::to_string(h));
    if (out.has_parent_path()) {
        std::error_code ec;
        // The error is not read here; a missing folder shows up when the file is opened.
        std::filesystem::create_directories(out.parent_path(), ec);
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return fail(std::string("cannot make a frame: ") + SDL_GetError());
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    if (!sdl) {
        SDL_FreeSurface(surface);
        return fail(std::string("cannot make a software renderer: ") + SDL_GetError());
    }
    {
        // The inner block ends `renderer` before the SDL renderer it draws with is destroyed.
        Renderer renderer(sdl, game.content(), game.log(), game.config().seed);
        renderer.draw(game, w, h);
        // SDL batches draw calls; they must reach the surface before it is converted.
        SDL_RenderFlush(sdl);
    }
    SDL_DestroyRenderer(sdl);
    // A PNG of a game frame is opaque: drop whatever alpha the blending left behind.
    SDL_Surface* opaque = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(surface);
    if (!opaque) return fail(std::string("cannot convert the frame: ") + SDL_GetError());
    // A full disk shows only when the buffered end of the file is written out, at the close.
    SDL_RWops* file = SDL_RWFromFile(out.c_str(), "wb");
    if (!file) {
        SDL_FreeSurface(opaque);
        return fail("cannot write " + out.string() + ": " + SDL_GetError());
    }
    // The 0 leaves the file open, so the close can be checked separately below.
    const int rc = IMG_SavePNG_RW(opaque, file, 0);
    std::string why = rc != 0 ? IMG_GetError() : "";
    errno = 0;
    if (SDL_RWclose(file) != 0 && why.empty()) why = errno ? std::strerror(errno) : SDL_GetError();
    SDL_FreeSurface(opaque);
    if (!why.empty()) {
        std::error_code ec;
        // Only a regular file is removed, so an output path naming a device stays.
        if (std::filesystem::is_regular_file(out, ec)) std::filesystem::remove(out, ec);  // no half picture left
        return fail("cannot write " + out.string() + ": " + why);
    }
    return true;
}

}  // namespace tinsel
