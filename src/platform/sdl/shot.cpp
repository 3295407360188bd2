#include "platform/sdl/shot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/sdl/renderer.h"
#include "platform/game/game.h"

namespace tinsel {

constexpr int max_frame_side = 8192;

std::optional<std::pair<int, int>> parse_frame_size(const std::string& text) {
    int w = 0, h = 0;
    char x = 0;
    std::size_t used = 0;
    if (text.find_first_not_of("0123456789xX") != std::string::npos) return std::nullopt;
    if (std::sscanf(text.c_str(), "%d%c%d%zn", &w, &x, &h, &used) != 3 || used != text.size()) return std::nullopt;
    if ((x != 'x' && x != 'X') || w <= 0 || h <= 0 || w > max_frame_side || h > max_frame_side) return std::nullopt;
    return std::pair{w, h};
}

FrameShooter::FrameShooter() = default;
FrameShooter::~FrameShooter() { drop(); }

void FrameShooter::drop() {
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
    sdl_ = nullptr;
    surface_ = nullptr;
    game_ = nullptr;
}

bool FrameShooter::shoot(Game& game, const std::filesystem::path& out, int w, int h, std::string* error) {
    auto fail = [&](std::string text) {
        if (error) *error = std::move(text);
        return false;
    };
    if (w <= 0 || h <= 0 || w > max_frame_side || h > max_frame_side)
        return fail("bad frame size " + std::to_string(w) + "x" + std::to_string(h));
    if (out.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(out.parent_path(), ec);
    }
    // One renderer while the game and the size stay: its pictures are made once, not per shot.
    // A game that went back in time is another game (a run's next script).
    if (game_ != &game || game.frame() < frame_ || !surface_ || surface_->w != w || surface_->h != h) {
        drop();
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!surface_) return fail(std::string("cannot make a frame: ") + SDL_GetError());
        sdl_ = SDL_CreateSoftwareRenderer(surface_);
        if (!sdl_) {
            drop();
            return fail(std::string("cannot make a software renderer: ") + SDL_GetError());
        }
        renderer_ = std::make_unique<Renderer>(sdl_, game.content(), game.log(), game.config().seed);
        game_ = &game;
    }
    frame_ = game.frame();
    renderer_->draw(game, w, h);
    SDL_RenderFlush(sdl_);
    // A PNG of a game frame is opaque: drop whatever alpha the blending left behind.
    SDL_Surface* opaque = SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_RGB24, 0);
    if (!opaque) return fail(std::string("cannot convert the frame: ") + SDL_GetError());
    // Through our own stream, so a write the disk refuses (full, quota) is seen at the flush:
    // SDL_image does not look at the close.
    FILE* file = std::fopen(out.c_str(), "wb");
    if (!file) {
        SDL_FreeSurface(opaque);
        return fail("cannot write " + out.string() + ": " + std::strerror(errno));
    }
    SDL_RWops* rw = SDL_RWFromFP(file, SDL_FALSE);
    std::string why;
    if (!rw) why = SDL_GetError();
    else if (IMG_SavePNG_RW(opaque, rw, 1) != 0) why = IMG_GetError();
    SDL_FreeSurface(opaque);
    if (std::fflush(file) != 0 && why.empty()) why = std::strerror(errno);
    if (std::ferror(file) && why.empty()) why = "write error";
    if (std::fclose(file) != 0 && why.empty()) why = std::strerror(errno);
    if (!why.empty()) {
        // A half-written picture is worse than none.
        std::error_code ec;
        if (std::filesystem::is_regular_file(out, ec)) std::filesystem::remove(out, ec);
        return fail("cannot write " + out.string() + ": " + why);
    }
    return true;
}

bool write_frame_png(Game& game, const std::filesystem::path& out, int w, int h, std::string* error) {
    FrameShooter shooter;
    return shooter.shoot(game, out, w, h, error);
}

}  // namespace tinsel
