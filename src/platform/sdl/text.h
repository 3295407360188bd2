#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace tinsel {

class Log;
class Messages;

/// Andika (regular or bold) as installed by fonts-sil-andika.
std::filesystem::path default_font_path(bool bold = false);

/// A rendered label: white glyphs on transparent, tinted at draw time with a colour mod.
struct TextTexture {
    SDL_Texture* texture = nullptr;  ///< owned by the TextRenderer's cache
    int width = 0, height = 0;       ///< pixels
};

/// Renders labels through SDL_ttf and caches them by (text, pixel size, weight). Colour is not
/// part of the key: glyphs are white and the caller colour-mods the texture, so a label fading
/// or changing colour costs nothing. A missing font is reported once and labels are skipped.
class TextRenderer {
public:
    explicit TextRenderer(Log* log = nullptr, std::filesystem::path regular = default_font_path(false),
                          std::filesystem::path bold = default_font_path(true));
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    /// Texts are drawn as `messages` has them in the run's language (null: as written).
    void set_messages(const Messages* messages) { messages_ = messages; }
    /// The label's texture, or null when the text is empty or no font can be opened.
    /// The pointer stays valid until `trim` or `clear` drops the entry.
    const TextTexture* label(SDL_Renderer* renderer, const std::string& text, int pixel_size,
                             bool bold = false);
    /// The size in pixels `text` is drawn at (translated as `label` would), or nothing when no
    /// font can be opened. Needs no renderer: the layout checks measure with it headless.
    std::optional<std::pair<int, int>> measure(const std::string& text, int pixel_size, bool bold = false);
    /// Drops textures unused for `max_idle` calls of `trim` (call once a frame).
    void trim(int max_idle = 300);
    /// Drops every texture (their renderer is going away).
    void clear();

    bool available() const { return !failed_; }
    const std::string& error() const { return error_; }
    size_t cached() const { return cache_.size(); }

private:
    TTF_Font* font(int pixel_size, bool bold);
    void fail(const std::string& text);

    struct Entry {
        TextTexture tex;
        SDL_Renderer* renderer = nullptr;
        std::uint64_t last_used = 0;
    };
    Log* log_;
    const Messages* messages_ = nullptr;
    std::filesystem::path paths_[2];
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    struct KeyLess {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            return std::tuple<std::string_view, int, bool>(std::get<0>(a), std::get<1>(a), std::get<2>(a)) <
                   std::tuple<std::string_view, int, bool>(std::get<0>(b), std::get<1>(b), std::get<2>(b));
        }
    };
    // Looked up every frame for every label: no string is copied to find one.
    std::map<std::tuple<std::string, int, bool>, Entry, KeyLess> cache_;
    std::uint64_t frame_ = 0;
    bool ttf_started_ = false;
    bool failed_ = false;
    std::string error_;
};

}  // namespace tinsel
