#include "platform/sdl/text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>

#include "platform/services/log.h"
#include "platform/services/messages.h"

namespace tinsel {

std::filesystem::path default_font_path(bool bold) {
    // Andika: shaped for beginning readers (a single-storey a, a plain g), one family everywhere.
    return bold ? "/usr/share/fonts/truetype/andika/Andika-Bold.ttf"
                : "/usr/share/fonts/truetype/andika/Andika-Regular.ttf";
}

TextRenderer::TextRenderer(Log* log, std::filesystem::path regular, std::filesystem::path bold)
    : log_(log), paths_{std::move(regular), std::move(bold)} {}

TextRenderer::~TextRenderer() {
    clear();
    for (auto& [key, f] : fonts_) TTF_CloseFont(f);
    if (ttf_started_) TTF_Quit();
}

void TextRenderer::fail(const std::string& text) {
    // Once: a missing font must not flood the log sixty times a second.
    if (failed_) return;
    failed_ = true;
    error_ = text;
    if (log_) log_->error(text);
    else std::fprintf(stderr, "[error] %s\n", text.c_str());
}

TTF_Font* TextRenderer::font(int pixel_size, bool bold) {
    if (failed_) return nullptr;
    if (auto it = fonts_.find({pixel_size, bold}); it != fonts_.end()) return it->second;
    if (!ttf_started_) {
        if (TTF_Init() != 0) {
            fail(std::string("text: SDL_ttf cannot start (") + TTF_GetError() + "); labels are not drawn");
            return nullptr;
        }
        ttf_started_ = true;
    }
    const auto& path = paths_[bold ? 1 : 0];
    TTF_Font* f = TTF_OpenFont(path.c_str(), pixel_size);
    if (!f && bold) {
        // A missing bold face is no reason to lose the text: fall back to regular.
        f = TTF_OpenFont(paths_[0].c_str(), pixel_size);
    }
    if (!f) {
        fail("text: cannot open font " + path.string() + " (" + TTF_GetError() +
             "); labels are not drawn. Install fonts-sil-andika (scripts/deps.sh).");
        return nullptr;
    }
    // Multi-line labels are centred in their box, so centre every line too.
    TTF_SetFontWrappedAlign(f, TTF_WRAPPED_ALIGN_CENTER);
    fonts_[{pixel_size, bold}] = f;
    return f;
}

namespace {

constexpr std::size_t max_text_bytes = 4 * 2000;         // the scene reader's 2,000 characters
constexpr long long max_text_pixels = 4096LL * 4096;     // 64 MB of surface

// Every line as wide as the widest would be, so never under the surface drawn.
bool fits(TTF_Font* f, const std::string& text) {
    long long widest = 0, lines = 0;
    for (std::size_t at = 0; at <= text.size(); ++lines) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        int w = 0, h = 0;
        if (end > at && TTF_SizeUTF8(f, text.substr(at, end - at).c_str(), &w, &h) != 0) return false;
        widest = std::max<long long>(widest, w);
        at = end + 1;
    }
    return widest * lines * TTF_FontLineSkip(f) <= max_text_pixels;
}

}  // namespace

std::optional<std::pair<int, int>> TextRenderer::measure(const std::string& source, int pixel_size, bool bold) {
    const std::string& text = messages_ ? messages_->text(source) : source;
    if (text.empty() || pixel_size <= 0) return std::pair{0, 0};
    TTF_Font* f = font(std::min(pixel_size, 512), bold);
    if (!f || text.size() > max_text_bytes || !fits(f, text)) return std::nullopt;
    // Rendered as `label` renders it, so the size is the drawn one, lines and all.
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    if (!surface) return std::nullopt;
    const std::pair size{surface->w, surface->h};
    SDL_FreeSurface(surface);
    return size;
}

const TextTexture* TextRenderer::label(SDL_Renderer* renderer, const std::string& source,
                                       int pixel_size, bool bold) {
    const std::string& text = messages_ ? messages_->text(source) : source;
    if (!renderer || text.empty() || pixel_size <= 0) return nullptr;
    pixel_size = std::min(pixel_size, 512);
    const auto probe = std::tuple<std::string_view, int, bool>(text, pixel_size, bold);
    if (auto it = cache_.find(probe); it != cache_.end() && it->second.renderer == renderer) {
        it->second.last_used = frame_;
        return &it->second.tex;
    }
    TTF_Font* f = font(pixel_size, bold);
    if (!f) return nullptr;
    // SDL_ttf lays a line out on the stack and the surface is width x height: a text set by
    // code past the scene reader's limit, or too big to draw at this size, is refused.
    if (text.size() > max_text_bytes || !fits(f, text)) {
        if (log_) log_->error_once("text-size:" + text.substr(0, 64), "text: a label of " + std::to_string(text.size()) +
                                                                          " bytes is too large to draw at " + std::to_string(pixel_size) +
                                                                          " px: \"" + text.substr(0, 40) + "...\"");
        return nullptr;
    }
    // Wrapped rendering with width 0 breaks only at '\n', so multi-line labels work.
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    if (!surface) {
        if (log_) log_->error_once("text:" + text.substr(0, 64), "text: cannot render \"" + text + "\": " + TTF_GetError());
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    const int w = surface->w, h = surface->h;
    SDL_FreeSurface(surface);
    if (!texture) {
        if (log_) log_->error_once("text-tex", std::string("text: cannot make a texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    auto& entry = cache_[std::make_tuple(text, pixel_size, bold)];
    if (entry.tex.texture) SDL_DestroyTexture(entry.tex.texture);
    entry = Entry{{texture, w, h}, renderer, frame_};
    return &entry.tex;
}

void TextRenderer::trim(int max_idle) {
    ++frame_;
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (frame_ - it->second.last_used > static_cast<std::uint64_t>(max_idle)) {
            SDL_DestroyTexture(it->second.tex.texture);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextRenderer::clear() {
    for (auto& [key, e] : cache_) SDL_DestroyTexture(e.tex.texture);
    cache_.clear();
}

}  // namespace tinsel
