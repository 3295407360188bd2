#include "platform/media/svg.h"

#include <cairo.h>
#include <gio/gio.h>
#include <librsvg/rsvg.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <mutex>

#include "platform/services/file_read.h"

namespace tinsel {
namespace {

// Beyond this a request is a bug (a runaway zoom), not a sprite; refuse instead of allocating GBs.
constexpr int max_raster_side = 8192;
// A part may come from a larger whole (a tile of a zoomed-in picture), never drawn whole.
constexpr int max_virtual_side = 1 << 15;

void set_error(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

RsvgHandle* handle_of(void* p) { return static_cast<RsvgHandle*>(p); }

// A window rasterises a coming scene on a worker while drawing; librsvg with cairo has been seen
// to crash when two threads render at once (fonts), so one thread parses or renders at a time.
std::mutex& librsvg_lock() {
    static std::mutex m;
    return m;
}

std::optional<SvgSize> intrinsic_size(RsvgHandle* handle) {
    double w = 0, h = 0;
    if (rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) && w > 0 && h > 0)
        return SvgSize{w, h};
    // No absolute width/height: the viewBox is the natural size in user units.
    gboolean has_w = FALSE, has_h = FALSE, has_vb = FALSE;
    RsvgLength lw{}, lh{};
    RsvgRectangle vb{};
    rsvg_handle_get_intrinsic_dimensions(handle, &has_w, &lw, &has_h, &lh, &has_vb, &vb);
    if (has_vb && vb.width > 0 && vb.height > 0) return SvgSize{vb.width, vb.height};
    return std::nullopt;
}

}  // namespace

std::unique_ptr<SvgDocument> SvgDocument::load(const std::filesystem::path& file,
                                               std::string* error) {
    // Read here, not by librsvg: only a regular file, and not past the size cap.
    std::string why;
    auto text = read_regular_file(file.string(), file_limits::svg_bytes, false, &why);
    if (!text) {
        std::error_code ec;
        const bool there = std::filesystem::exists(std::filesystem::symlink_status(file, ec));
        set_error(error, there ? "SVG not read: " + why : "SVG not found: " + file.string());
        return nullptr;
    }
    if (auto filter = filter_in(*text)) {
        set_error(error, "SVG refused: " + file.string() + " uses a filter (" + *filter +
                             "), which can take unbounded time to draw");
        return nullptr;
    }
    std::lock_guard lock(librsvg_lock());
    GError* gerr = nullptr;
    // Relative references resolve against the file's own place, as when librsvg opened it.
    GFile* base = g_file_new_for_path(file.c_str());
    GInputStream* stream = g_memory_input_stream_new_from_data(text->data(), static_cast<gssize>(text->size()), nullptr);
    RsvgHandle* handle = rsvg_handle_new_from_stream_sync(stream, base, RSVG_HANDLE_FLAGS_NONE, nullptr, &gerr);
    g_object_unref(stream);
    g_object_unref(base);
    if (!handle) {
        set_error(error, "cannot read SVG " + file.string() + ": " +
                             (gerr && gerr->message ? gerr->message : "unknown error"));
        if (gerr) g_error_free(gerr);
        return nullptr;
    }
    // Lengths in physical units resolve at CSS's 96 dpi, so "px" means what the artist meant.
    rsvg_handle_set_dpi(handle, 96.0);
    auto size = intrinsic_size(handle);
    if (!size) {
        set_error(error, "SVG has no usable size (width/height or viewBox): " + file.string());
        g_object_unref(handle);
        return nullptr;
    }
    return std::unique_ptr<SvgDocument>(new SvgDocument(handle, *size));
}

SvgDocument::~SvgDocument() {
    std::lock_guard lock(librsvg_lock());
    g_object_unref(handle_of(handle_));
}

PixelImage SvgDocument::rasterise(int width, int height, std::string* error) const {
    return rasterise_part(width, height, 0, 0, width, height, error);
}

PixelImage SvgDocument::rasterise_part(int full_width, int full_height, int x, int y, int width, int height,
                                       std::string* error) const {
    PixelImage image;
    if (width <= 0 || height <= 0 || width > max_raster_side || height > max_raster_side || full_width <= 0 ||
        full_height <= 0 || full_width > max_virtual_side || full_height > max_virtual_side) {
        set_error(error, "bad raster size " + std::to_string(width) + "x" + std::to_string(height) + " of " +
                             std::to_string(full_width) + "x" + std::to_string(full_height));
        return image;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        set_error(error, "cannot create a cairo surface");
        cairo_surface_destroy(surface);
        return image;
    }
    std::unique_lock lock(librsvg_lock());
    cairo_t* cr = cairo_create(surface);
    // Stretch, not fit: a sprite scaled (2, 1) must fill its box, whatever preserveAspectRatio says.
    cairo_translate(cr, -x, -y);
    cairo_scale(cr, full_width / size_.width, full_height / size_.height);
    RsvgRectangle viewport{0, 0, size_.width, size_.height};
    GError* gerr = nullptr;
    bool ok = rsvg_handle_render_document(handle_of(handle_), cr, &viewport, &gerr);
    cairo_destroy(cr);
    lock.unlock();
    if (!ok) {
        set_error(error, std::string("SVG render failed: ") +
                             (gerr && gerr->message ? gerr->message : "unknown error"));
        if (gerr) g_error_free(gerr);
        cairo_surface_destroy(surface);
        return image;
    }
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    image.width = width;
    image.height = height;
    image.premultiplied = true;
    image.pixels.resize(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<size_t>(y) * stride);
        std::copy(row, row + width, image.pixels.begin() + static_cast<std::ptrdiff_t>(y) * width);
    }
    cairo_surface_destroy(surface);
    return image;
}

std::optional<SvgSize> svg_size(const std::filesystem::path& file, std::string* error) {
    auto doc = SvgDocument::load(file, error);
    if (!doc) return std::nullopt;
    return doc->size();
}

PixelImage rasterise_svg(const std::filesystem::path& file, int width, int height,
                         std::string* error) {
    auto doc = SvgDocument::load(file, error);
    if (!doc) return {};
    return doc->rasterise(width, height, error);
}

void unpremultiply(PixelImage& image) {
    if (image.empty() || !image.premultiplied) return;
    for (auto& p : image.pixels) {
        const std::uint32_t a = p >> 24;
        if (a == 0 || a == 255) continue;
        auto channel = [&](int shift) {
            const std::uint32_t c = (p >> shift) & 0xff;
            return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a) << shift;
        };
        p = (a << 24) | channel(16) | channel(8) | channel(0);
    }
    image.premultiplied = false;

    // Bleed edge colours two pixels into the transparent area; that covers what bilinear
    // filtering can reach when the raster is drawn a little smaller or larger than it was made.
    const int w = image.width, h = image.height;
    std::vector<std::uint32_t> next;
    for (int pass = 0; pass < 2; ++pass) {
        next = image.pixels;
        bool changed = false;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const std::uint32_t p = image.at(x, y);
                if ((p >> 24) != 0 || (p & 0xffffff) != 0) continue;
                std::uint32_t r = 0, g = 0, b = 0, n = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                        const std::uint32_t q = image.at(nx, ny);
                        if ((q & 0xffffff) == 0 && (q >> 24) == 0) continue;
                        r += (q >> 16) & 0xff;
                        g += (q >> 8) & 0xff;
                        b += q & 0xff;
                        ++n;
                    }
                }
                if (n == 0) continue;
                // Alpha stays 0: only the hidden colour changes.
                next[static_cast<size_t>(y) * w + x] = ((r / n) << 16) | ((g / n) << 8) | (b / n);
                changed = true;
            }
        }
        image.pixels.swap(next);
        if (!changed) break;
    }
}

}  // namespace tinsel
