#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tinsel {

/// An SVG's intrinsic size in SVG pixels (100 px = 1 world unit).
struct SvgSize {
    double width = 0;
    double height = 0;
};

/// A 32-bit image, one uint32 per pixel as 0xAARRGGBB in native byte order (cairo's ARGB32 and
/// SDL_PIXELFORMAT_ARGB8888 agree on this). `premultiplied` says which alpha convention the
/// colour channels follow.
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  ///< row-major, stride = width
    bool premultiplied = true;

    bool empty() const { return width <= 0 || height <= 0; }
    std::uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

/// A parsed SVG, kept so it can be rasterised again at another size without re-reading the file.
class SvgDocument {
public:
    /// Null (and `*error` set) when the file is missing or not a readable SVG.
    static std::unique_ptr<SvgDocument> load(const std::filesystem::path& file,
                                             std::string* error = nullptr);
    ~SvgDocument();
    SvgDocument(const SvgDocument&) = delete;
    SvgDocument& operator=(const SvgDocument&) = delete;

    SvgSize size() const { return size_; }
    /// Renders the whole document stretched to width x height pixels, premultiplied alpha.
    /// Empty (and `*error` set) for a non-positive or absurd size or a render failure.
    PixelImage rasterise(int width, int height, std::string* error = nullptr) const;
    /// The `width` x `height` pixels at (`x`, `y`) of the document stretched to
    /// `full_width` x `full_height`: a tile of a picture too big to make whole.
    PixelImage rasterise_part(int full_width, int full_height, int x, int y, int width, int height,
                              std::string* error = nullptr) const;

private:
    SvgDocument(void* handle, SvgSize size) : handle_(handle), size_(size) {}
    void* handle_;  // RsvgHandle*, kept opaque so users need no GLib headers
    SvgSize size_;
};

/// Intrinsic size from width/height (or, lacking those, the viewBox); nullopt on error.
std::optional<SvgSize> svg_size(const std::filesystem::path& file, std::string* error = nullptr);

/// The size as `svg_size` gives it, read from the root tag alone when that is plain (width and
/// height in px or bare numbers, or neither and a viewBox); nullopt when it is not, and the
/// full parse must answer. Does not check the rest of the document.
std::optional<SvgSize> svg_size_from_root_tag(std::string_view text);

/// What filter an SVG's text uses ("<filter>", "a filter property"), if any: filters (a huge
/// blur, turbulence) can take librsvg unbounded time, so a picture using one is refused.
std::optional<std::string> filter_in(std::string_view svg);

/// Reads and rasterises in one go; empty on error.
PixelImage rasterise_svg(const std::filesystem::path& file, int width, int height,
                         std::string* error = nullptr);

/// Converts a premultiplied image to straight alpha for SDL's ordinary blend mode (the only one
/// every renderer, software included, supports). Fully transparent pixels take the colour of an
/// opaque neighbour so linear filtering at the edges blends towards the shape's own colour
/// instead of black: no dark fringes.
void unpremultiply(PixelImage& image);

}  // namespace tinsel
