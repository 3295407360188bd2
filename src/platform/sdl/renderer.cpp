#include "platform/sdl/renderer.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>

#include "platform/content/content.h"
#include "platform/input/frame.h"
#include "platform/media/backdrop.h"
#include "platform/media/stage.h"
#include "platform/sdl/draw.h"
#include "platform/sdl/house_ads.h"
#include "platform/game/game.h"
#include "platform/scene/scene.h"
#include "platform/services/log.h"

namespace tinsel {
namespace {

// Rasters come in sizes 2^(n/4) times the SVG's own: within 19% of the drawn size (never
// smaller, so never blurry), and a zoom or scale tween re-rasterises a few times, not per frame.
constexpr int buckets_per_octave = 4;
constexpr int max_texture_side = 4096;
constexpr std::uint64_t idle_frames_before_evict = 600;
// A whole raster holds at most this many frames' pixels; a sprite drawn bigger (a camera
// zoomed in) is made in tiles, only those in view, kept while they stay in view.
constexpr double whole_raster_frames = 2;
constexpr int tile_side = 512;
constexpr double max_tiled_side = 1 << 15;
constexpr std::uint64_t idle_frames_before_tile_evict = 10;
constexpr double tile_upload_ms = 3;

int tile_code(int bucket, int column, int row) { return ((bucket + 128) << 22) | (row << 11) | column; }

// A tile's pixels in the full raster. Each reaches one pixel into the next, so rounding never
// leaves a gap between them.
std::array<int, 4> tile_rect(const Renderer::RasterPlan& full, int column, int row) {
    const int tx = column * tile_side, ty = row * tile_side;
    return {tx, ty, std::min(tile_side + 1, full.width - tx), std::min(tile_side + 1, full.height - ty)};
}

struct TileSpan {
    int c0, c1, r0, r1;
};

// The tiles of `full` that the frame shows of a sprite drawn over `local` by `m`; none when
// the sprite is out of view.
std::optional<TileSpan> tiles_in_view(const Sprite& s, const Affine& m, const Rect& local, const SDL_Rect& f,
                                      const Renderer::RasterPlan& full) {
    const Affine inv = m.inverse();
    Rect seen{{1e300, 1e300}, {-1e300, -1e300}};
    for (const Vec2 corner : {Vec2{double(f.x), double(f.y)}, Vec2{double(f.x + f.w), double(f.y)},
                              Vec2{double(f.x), double(f.y + f.h)}, Vec2{double(f.x + f.w), double(f.y + f.h)}}) {
        const Vec2 p = inv.apply(corner);
        seen.min = {std::min(seen.min.x, p.x), std::min(seen.min.y, p.y)};
        seen.max = {std::max(seen.max.x, p.x), std::max(seen.max.y, p.y)};
    }
    seen.min = {std::max(seen.min.x, local.min.x), std::max(seen.min.y, local.min.y)};
    seen.max = {std::min(seen.max.x, local.max.x), std::min(seen.max.y, local.max.y)};
    if (!(seen.min.x < seen.max.x) || !(seen.min.y < seen.max.y)) return std::nullopt;
    const Vec2 size = local.size();
    auto to_u = [&](double x) { return (s.mirror_x ? local.max.x - x : x - local.min.x) / size.x * full.width; };
    auto to_v = [&](double y) { return (s.mirror_y ? y - local.min.y : local.max.y - y) / size.y * full.height; };
    const int columns = (full.width + tile_side - 1) / tile_side, rows = (full.height + tile_side - 1) / tile_side;
    auto cell = [](double p, int n) { return std::clamp(static_cast<int>(std::floor(p / tile_side)), 0, n - 1); };
    const double u0 = to_u(seen.min.x), u1 = to_u(seen.max.x), v0 = to_v(seen.min.y), v1 = to_v(seen.max.y);
    return TileSpan{cell(std::min(u0, u1), columns), cell(std::max(u0, u1), columns), cell(std::min(v0, v1), rows),
                    cell(std::max(v0, v1), rows)};
}

Uint8 byte(double v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

double length(Vec2 v) { return std::hypot(v.x, v.y); }

Affine translate(Affine m, SDL_FPoint offset) {
    m.tx += offset.x;
    m.ty += offset.y;
    return m;
}

SDL_Texture* make_texture(SDL_Renderer* r, const PixelImage& img) {
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                       img.width, img.height);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, img.pixels.data(), img.width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

void set_colour(SDL_Texture* t, Color c) {
    SDL_SetTextureColorMod(t, byte(c.r), byte(c.g), byte(c.b));
    SDL_SetTextureAlphaMod(t, byte(c.a));
}

// A destination up to this many views in area is drawn whole (SDL's temporary surface for it
// stays within a few tens of MB); a larger one is cut to the view.
constexpr double max_uncut_views = 4;

struct DoubleRect {
    double x, y, w, h;
};

/// SDL_RenderCopyExF of `dst` (rotated by `degrees` about its centre), nothing when it is
/// wholly outside the clip rectangle or the output, and only the part that can show when it is
/// far larger. SDL's software renderer allocates a surface the size of the whole destination,
/// so a picture drawn far larger than the window would take gigabytes.
void copy_clipped(SDL_Renderer* r, SDL_Texture* tex, const SDL_Rect* src, DoubleRect dst, double degrees, int flip) {
    SDL_Rect view{};
    if (SDL_RenderIsClipEnabled(r)) SDL_RenderGetClipRect(r, &view);
    else SDL_GetRendererOutputSize(r, &view.w, &view.h);
    if (view.w <= 0 || view.h <= 0 || !(dst.w > 0) || !(dst.h > 0)) return;
    SDL_Rect whole{0, 0, 0, 0};
    if (src) whole = *src;
    else SDL_QueryTexture(tex, nullptr, nullptr, &whole.w, &whole.h);
    if (whole.w <= 0 || whole.h <= 0) return;

    // The view's corners in the destination's own (unrotated) coordinates, 0..w by 0..h.
    const double a = degrees * pi / 180, cs = std::cos(a), sn = std::sin(a);
    const double cx = dst.x + dst.w / 2, cy = dst.y + dst.h / 2;
    double u0 = dst.w, u1 = 0, v0 = dst.h, v1 = 0;
    for (int corner = 0; corner < 4; ++corner) {
        const double px = view.x + (corner & 1 ? view.w : 0) - cx, py = view.y + (corner & 2 ? view.h : 0) - cy;
        const double u = cs * px + sn * py + dst.w / 2, v = -sn * px + cs * py + dst.h / 2;
        u0 = std::min(u0, u), u1 = std::max(u1, u), v0 = std::min(v0, v), v1 = std::max(v1, v);
    }
    u0 = std::max(u0, 0.0), v0 = std::max(v0, 0.0), u1 = std::min(u1, dst.w), v1 = std::min(v1, dst.h);
    if (!(u0 < u1) || !(v0 < v1)) return;  // wholly outside

    const auto to_float = [](double x, double y, double w, double h) {
        return SDL_FRect{static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)};
    };
    // Cut only what is far larger than the view: resampling a part is not pixel for pixel the
    // same as the whole, and a background a little larger than the frame should look as it did.
    const bool small_enough = dst.w * dst.h <= max_uncut_views * view.w * view.h;
    if (small_enough || (u0 <= 0 && v0 <= 0 && u1 >= dst.w && v1 >= dst.h)) {
        const SDL_FRect f = to_float(dst.x, dst.y, dst.w, dst.h);
        SDL_RenderCopyExF(r, tex, src, &f, degrees, nullptr, static_cast<SDL_RendererFlip>(flip));
        return;
    }
    // The texels under the visible part, widened to whole texels, and the destination part
    // they cover exactly (a flip mirrors which texels those are).
    const double sx = whole.w / dst.w, sy = whole.h / dst.h;
    const bool fx = flip & SDL_FLIP_HORIZONTAL, fy = flip & SDL_FLIP_VERTICAL;
    const auto span = [](double lo, double hi, double scale, double size, bool mirrored, int texels) {
        double t0 = mirrored ? (size - hi) * scale : lo * scale, t1 = mirrored ? (size - lo) * scale : hi * scale;
        const int i0 = std::clamp(static_cast<int>(std::floor(t0)), 0, texels - 1);
        const int i1 = std::clamp(static_cast<int>(std::ceil(t1)), i0 + 1, texels);
        const double d0 = mirrored ? size - i1 / scale : i0 / scale, d1 = mirrored ? size - i0 / scale : i1 / scale;
        return std::array<double, 4>{static_cast<double>(i0), static_cast<double>(i1 - i0), d0, d1};
    };
    const auto [tx, tw, du0, du1] = span(u0, u1, sx, dst.w, fx, whole.w);
    const auto [ty, th, dv0, dv1] = span(v0, v1, sy, dst.h, fy, whole.h);
    const SDL_Rect part{whole.x + static_cast<int>(tx), whole.y + static_cast<int>(ty), static_cast<int>(tw),
                        static_cast<int>(th)};
    // Rotated about the whole destination's centre, so the part lands where it was.
    const SDL_FRect f = to_float(dst.x + du0, dst.y + dv0, du1 - du0, dv1 - dv0);
    const SDL_FPoint centre{static_cast<float>(dst.w / 2 - du0), static_cast<float>(dst.h / 2 - dv0)};
    SDL_RenderCopyExF(r, tex, &part, &f, degrees, &centre, static_cast<SDL_RendererFlip>(flip));
}

/// Draws `src` of a texture over the local rectangle `local`, mapped to pixels by `m`.
/// Rotation and flips come out of the matrix; shear (rare: a rotated child of a stretched
/// parent) is dropped.
void draw_quad(SDL_Renderer* r, SDL_Texture* tex, const SDL_Rect* src, const Affine& m,
               const Rect& local, bool mirror_x, bool mirror_y, Color colour) {
    const Vec2 c = m.apply(local.centre());
    const Vec2 ax = m.apply_vector({local.size().x, 0});
    const Vec2 ay = m.apply_vector({0, local.size().y});
    const double w = length(ax), h = length(ay);
    if (w < 0.25 || h < 0.25 || colour.a <= 0) return;
    const double angle = std::atan2(ax.y, ax.x);
    // The texture's downward direction after rotation must point along local -y; if it does
    // not, the matrix holds a reflection (a rotation about x or y past 90 degrees).
    const bool reflected = (-ay.x) * -std::sin(angle) + (-ay.y) * std::cos(angle) < 0;
    int flip = SDL_FLIP_NONE;
    if (mirror_x) flip |= SDL_FLIP_HORIZONTAL;
    if (reflected != mirror_y) flip |= SDL_FLIP_VERTICAL;
    set_colour(tex, colour);
    copy_clipped(r, tex, src, {c.x - w / 2, c.y - h / 2, w, h}, angle * 180 / pi, flip);
}

}  // namespace

struct Renderer::View {
    int w = 0, h = 0;
    SDL_Rect stage{};  // the frame's pixels
    double ppu = 1;  // pixels per world unit
    double k = 1;    // pixels per overlay unit
    Affine world;    // world units -> pixels
    Affine overlay;  // overlay units -> pixels
};

Renderer::Renderer(SDL_Renderer* renderer, Content& content, Log& log, std::uint64_t seed)
    : r_(renderer), content_(content), log_(log), text_(&log),
      effects_([&content](const std::string& m) { return content.material_color(m); }, log, seed) {}

Renderer::~Renderer() {
    tile_worker_.reset();
    for (auto& [key, t] : textures_) {
        SDL_DestroyTexture(t.texture);
        if (t.silhouette) SDL_DestroyTexture(t.silhouette);
    }
    for (auto& [key, t] : tiles_)
        if (t.texture) SDL_DestroyTexture(t.texture);
    if (dot_) SDL_DestroyTexture(dot_);
    text_.clear();
}

const SvgDocument* Renderer::document(const std::string& asset) {
    auto it = documents_.find(asset);
    if (it == documents_.end()) {
        std::string error = "no such asset";
        std::unique_ptr<SvgDocument> doc;
        if (content_.has_asset(asset)) doc = SvgDocument::load(content_.asset_file(asset), &error);
        if (!doc) log_.error_once("art:" + asset, "art \"" + asset + "\": " + error);
        it = documents_.emplace(asset, Document{std::move(doc), frame_}).first;
    }
    it->second.last_used = frame_;
    return it->second.doc.get();
}

std::optional<Renderer::RasterPlan> Renderer::plan(const std::string& asset, double pixels_w, double pixels_h) const {
    return plan_sized(asset, pixels_w, pixels_h, max_texture_side, whole_pixels_);
}

std::optional<Renderer::RasterPlan> Renderer::plan_sized(const std::string& asset, double pixels_w, double pixels_h,
                                                         double max_side, double max_pixels) const {
    // The size the content store read from the file: no parse for a picture already made.
    const std::optional<Vec2> size = content_.asset_pixels(asset);
    if (!size || !(size->x > 0) || !(size->y > 0)) return std::nullopt;
    const double s = std::max(pixels_w / size->x, pixels_h / size->y);
    if (!(s > 0)) return std::nullopt;
    RasterPlan p;
    p.bucket = std::clamp(static_cast<int>(std::ceil(std::log2(s) * buckets_per_octave - 1e-9)), -64, 64);
    double raster = std::pow(2.0, static_cast<double>(p.bucket) / buckets_per_octave);
    if (max_pixels > 0 && raster * raster * size->x * size->y > max_pixels) {
        // The largest step within the cap (its own step, so a zoom's stand-in is one texture).
        const double cap = std::sqrt(max_pixels / (size->x * size->y));
        p.bucket = std::clamp(static_cast<int>(std::floor(std::log2(cap) * buckets_per_octave + 1e-9)), -64, 64);
        raster = std::pow(2.0, static_cast<double>(p.bucket) / buckets_per_octave);
    }
    raster = std::min(raster, max_side / std::max(size->x, size->y));
    p.width = std::max(1, static_cast<int>(std::ceil(size->x * raster)));
    p.height = std::max(1, static_cast<int>(std::ceil(size->y * raster)));
    return p;
}

bool Renderer::has_texture(const std::string& asset, int bucket) const {
    return textures_.find(std::pair<std::string_view, int>(asset, bucket)) != textures_.end();
}

bool Renderer::pin(const std::string& asset, int bucket, const std::string& scene) {
    auto it = textures_.find(std::pair<std::string_view, int>(asset, bucket));
    if (it == textures_.end()) return false;
    auto& pins = it->second.pins;
    if (std::find(pins.begin(), pins.end(), scene) == pins.end()) pins.push_back(scene);
    return true;
}

std::size_t Renderer::texture_bytes() const {
    std::size_t bytes = 0;
    for (const auto& [key, t] : textures_)
        bytes += static_cast<std::size_t>(t.width) * t.height * 4 * (t.silhouette ? 2 : 1);
    for (const auto& [key, t] : tiles_) bytes += static_cast<std::size_t>(t.width) * t.height * 4;
    return bytes;
}

bool Renderer::adopt(const std::string& asset, int bucket, const PixelImage& image, const std::vector<std::string>& pins) {
    if (image.empty() || has_texture(asset, bucket)) return false;
    Texture t;
    t.texture = make_texture(r_, image);
    if (!t.texture) return false;
    t.width = image.width;
    t.height = image.height;
    t.last_used = 0;  // not drawn yet: once no scene wants it, it goes
    t.pins = pins;
    textures_.emplace(std::make_pair(asset, bucket), t);
    return true;
}

Renderer::Texture* Renderer::texture(const std::string& asset, double pixels_w, double pixels_h) {
    const auto p = plan(asset, pixels_w, pixels_h);
    if (!p) {
        document(asset);  // a missing or broken asset is logged once
        return nullptr;
    }
    return make_whole(asset, *p);
}

Renderer::Texture* Renderer::make_whole(const std::string& asset, const RasterPlan& p) {
    const int bucket = p.bucket, rw = p.width, rh = p.height;
    if (auto it = textures_.find(std::pair<std::string_view, int>(asset, bucket)); it != textures_.end()) {
        it->second.last_used = frame_;
        return &it->second;
    }
    const SvgDocument* doc = document(asset);
    if (!doc) return nullptr;
    std::string error;
    PixelImage img = doc->rasterise(rw, rh, &error);
    ++rasterisations_;
    if (img.empty()) {
        log_.error_once("raster:" + asset, "art \"" + asset + "\": " + error);
        return nullptr;
    }
    unpremultiply(img);
    Texture t;
    t.texture = make_texture(r_, img);
    if (!t.texture) {
        log_.error_once("texture:" + asset, "art \"" + asset + "\": " + SDL_GetError());
        return nullptr;
    }
    t.width = rw;
    t.height = rh;
    t.last_used = frame_;
    return &textures_.emplace(std::make_pair(asset, bucket), t).first->second;
}

SDL_Texture* Renderer::silhouette(const std::string& asset, Texture& t) {
    if (t.silhouette) return t.silhouette;
    const SvgDocument* doc = document(asset);
    if (!doc) return nullptr;
    PixelImage img = doc->rasterise(t.width, t.height);
    if (img.empty()) return nullptr;
    for (auto& p : img.pixels) p = (p & 0xff000000u) | 0x00ffffffu;
    img.premultiplied = false;
    t.silhouette = make_texture(r_, img);
    if (t.silhouette) SDL_SetTextureBlendMode(t.silhouette, SDL_BLENDMODE_ADD);
    return t.silhouette;
}

SDL_Texture* Renderer::dot_texture() {
    if (dot_) return dot_;
    // A soft round dot: solid core, feathered rim.
    PixelImage img;
    img.width = img.height = 64;
    img.premultiplied = false;
    img.pixels.resize(64 * 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const double d = std::hypot(x + 0.5 - 32, y + 0.5 - 32) / 32;
            const double a = d < 0.55 ? 1.0 : std::clamp((1.0 - d) / 0.45, 0.0, 1.0);
            img.pixels[static_cast<size_t>(y) * 64 + x] = (static_cast<std::uint32_t>(a * 255) << 24) | 0xffffffu;
        }
    }
    dot_ = make_texture(r_, img);
    return dot_;
}

void Renderer::draw(Game& game, int width, int height) {
    ++frame_;
    text_.set_messages(&game.messages());
    Scene& scene = game.scene();
    if (&scene != last_scene_) {
        scene_began_ = frame_;
        last_scene_ = &scene;
    }
    const Frame frame(width, height);
    View view;
    view.w = width;
    view.h = height;
    take_tiles();
    view.ppu = frame.world_scale(scene);
    view.world = frame.world_to_screen_matrix(scene);
    view.k = frame.overlay_scale();
    view.overlay = frame.overlay_to_screen_matrix();

    // The bars round the frame show the scene's backdrop, enlarged and darkened (else a calm
    // plain colour); the stage is cleared to its own.
    const Frame::Pixels stage = frame.pixels();
    const SDL_Rect clip{stage.x, stage.y, stage.w, stage.h};
    view.stage = clip;
    whole_pixels_ = whole_raster_frames * stage.w * stage.h;
    SDL_RenderSetClipRect(r_, nullptr);
    SDL_SetRenderDrawColor(r_, byte(bar_colour.r), byte(bar_colour.g), byte(bar_colour.b), 255);
    SDL_RenderClear(r_);
    if (stage.w < width || stage.h < height) draw_bar_backdrop(scene, frame, width, height);
    SDL_SetRenderDrawColor(r_, byte(clear_colour.r), byte(clear_colour.g), byte(clear_colour.b), 255);
    SDL_RenderFillRect(r_, &clip);
    // Nothing parked off-stage shows: the world and the overlay draw through the frame only.
    SDL_RenderSetClipRect(r_, &clip);

    effects_.update(game);
    const double time = game.time();
    draw_world(scene, view, time);
    for (const auto& root : scene.roots()) draw_overlay(*root, view, {0, 0}, &clip, time);
    SDL_RenderSetClipRect(r_, nullptr);

    if (auto* house = dynamic_cast<HouseAdService*>(&game.ads())) house->draw(r_, text_, width, height);

    text_.trim();
    if (tile_worker_ && wanted_tiles_ != asked_tiles_) {
        tile_worker_->want(wanted_tiles_);
        asked_tiles_.swap(wanted_tiles_);
    }
    wanted_tiles_.clear();
    evict(scene.name());
}

void Renderer::draw_bar_backdrop(Scene& scene, const Frame& frame, int width, int height) {
    world_items(scene, items_);
    const auto b = bar_backdrop(bottom_sprite(items_), frame.view(scene), width, height);
    if (!b) return;
    const Sprite& s = *b->object->sprite();
    // The frame's own raster of it, stretched: softer in the bars, and nothing more to rasterise.
    if (Texture* t = texture(s.asset, b->picture_px.x, b->picture_px.y))
        draw_quad(r_, t->texture, nullptr, b->picture_to_screen, b->local, s.mirror_x, s.mirror_y, b->colour);
}

void Renderer::draw_world(Scene& scene, const View& view, double time) {
    world_items(scene, items_);
    for (const WorldItem& item : items_) {
        if (item.particles) draw_particles(*item.object, view, false);
        else draw_sprite(*item.object, view, time);
    }
    want_glide_tiles(scene, view);
}

void Renderer::draw_sprite(SceneObject& o, const View& view, double time) {
    const Sprite& s = *o.sprite();
    const Affine m = view.world * o.world_matrix();
    Rect local = Rect::from_centre({0, 0}, s.size);
    Color colour = s.tint;
    if (const Button* b = o.button(); b && b->drawn_pressed()) {
        local = Rect::from_centre({0, 0}, s.size * pressed_scale);
        colour = shaded(colour, pressed_shade);
    }
    local = effects_.jelly(o, local, time);
    const double pw = length(m.apply_vector({local.size().x, 0}));
    const double ph = length(m.apply_vector({0, local.size().y}));
    if (const auto full = tiled_plan(s, pw, ph)) {
        draw_tiles(s, m, local, colour, view, *full);
        return;
    }
    Texture* t = texture(s.asset, pw, ph);
    if (!t) return;
    if (s.fill < 1) {
        // A progress bar: the left part of the picture and of its box.
        const double fill = std::max(0.0, s.fill);
        if (fill <= 0) return;
        const SDL_Rect src{0, 0, std::max(1, static_cast<int>(std::lround(t->width * fill))), t->height};
        const Rect part{local.min, {local.min.x + local.size().x * fill, local.max.y}};
        draw_quad(r_, t->texture, &src, m, part, false, false, colour);
        return;
    }
    draw_quad(r_, t->texture, nullptr, m, local, s.mirror_x, s.mirror_y, colour);

    if (!s.shine) return;
    // A diagonal stripe of light sweeps across every 2.2 s: the sprite's own silhouette, drawn
    // additively through a mesh whose vertex alpha is the stripe.
    SDL_Texture* white = silhouette(s.asset, *t);
    if (!white) return;
    const double cycle = std::fmod(time, 2.2) / 1.4;
    if (cycle > 1) return;
    const double band_centre = -0.35 + cycle * 1.9, band_half = 0.16;
    constexpr int n = 10;
    SDL_Vertex v[(n + 1) * (n + 1)];
    int idx[n * n * 6];
    for (int yi = 0; yi <= n; ++yi) {
        for (int xi = 0; xi <= n; ++xi) {
            const double xn = static_cast<double>(xi) / n, yn = static_cast<double>(yi) / n;
            const Vec2 p = m.apply({local.min.x + xn * local.size().x, local.min.y + yn * local.size().y});
            const double q = xn * 0.75 + yn * 0.45;
            const double a = 0.6 * colour.a * std::max(0.0, 1 - std::abs(q - band_centre) / band_half);
            const float u = static_cast<float>(s.mirror_x ? 1 - xn : xn);
            const float tv = static_cast<float>(s.mirror_y ? yn : 1 - yn);
            v[yi * (n + 1) + xi] = {{static_cast<float>(p.x), static_cast<float>(p.y)},
                                    {255, 255, 255, byte(a)}, {u, tv}};
        }
    }
    int k = 0;
    for (int yi = 0; yi < n; ++yi) {
        for (int xi = 0; xi < n; ++xi) {
            const int i0 = yi * (n + 1) + xi, i1 = i0 + 1, i2 = i0 + n + 1, i3 = i2 + 1;
            idx[k++] = i0; idx[k++] = i1; idx[k++] = i2;
            idx[k++] = i1; idx[k++] = i3; idx[k++] = i2;
        }
    }
    SDL_SetTextureColorMod(white, 255, 255, 255);
    SDL_SetTextureAlphaMod(white, 255);
    SDL_RenderGeometry(r_, white, v, (n + 1) * (n + 1), idx, k);
}

std::optional<Renderer::RasterPlan> Renderer::tiled_plan(const Sprite& s, double pixels_w, double pixels_h) const {
    if (s.fill < 1 || s.shine || whole_pixels_ <= 0) return std::nullopt;  // those are drawn whole
    auto full = plan_sized(s.asset, pixels_w, pixels_h, max_tiled_side, 0);
    if (!full || (full->width <= max_texture_side && full->height <= max_texture_side &&
                  static_cast<double>(full->width) * full->height <= whole_pixels_))
        return std::nullopt;
    return full;
}

void Renderer::want_glide_tiles(Scene& scene, const View& view) {
    SceneObject* cam = scene.camera_object();
    if (!tile_worker_ || !cam || !cam->camera() || !cam->camera()->glide) return;
    const Camera::Glide& glide = *cam->camera()->glide;
    if (!(glide.zoom > 0)) return;
    // The world as the frame will show it where the glide lands.
    const SDL_Rect& f = view.stage;
    const double ppu = f.h / (2 * scene.base_half_height() / glide.zoom);
    const Affine world{ppu, 0, 0, -ppu, f.x + f.w / 2.0 - glide.centre.x * ppu, f.y + f.h / 2.0 + glide.centre.y * ppu};
    std::vector<TileWorker::Tile> ahead;
    for (const WorldItem& item : items_) {
        if (item.particles) continue;
        const Sprite& s = *item.object->sprite();
        const Affine m = world * item.object->world_matrix();
        const Rect local = Rect::from_centre({0, 0}, s.size);
        const auto full = tiled_plan(s, length(m.apply_vector({local.size().x, 0})), length(m.apply_vector({0, local.size().y})));
        if (!full) continue;
        const auto span = tiles_in_view(s, m, local, f, *full);
        if (!span) continue;
        for (int row = span->r0; row <= span->r1; ++row)
            for (int column = span->c0; column <= span->c1; ++column) {
                const int code = tile_code(full->bucket, column, row);
                if (auto it = tiles_.find(std::pair<std::string_view, int>(s.asset, code)); it != tiles_.end()) {
                    it->second.last_used = frame_;  // kept for the landing
                    continue;
                }
                const auto [tx, ty, tw, th] = tile_rect(*full, column, row);
                ahead.push_back({s.asset, content_.asset_file(s.asset).string(), code, full->width, full->height, tx,
                                 ty, tw, th});
            }
    }
    // The landing's tiles first: the frames on the way show what there is.
    wanted_tiles_.insert(wanted_tiles_.begin(), ahead.begin(), ahead.end());
}

void Renderer::draw_tiles(const Sprite& s, const Affine& m, const Rect& local, Color colour, const View& view,
                          const RasterPlan& full) {
    const auto span = tiles_in_view(s, m, local, view.stage, full);
    if (!span) return;
    const double fw = full.width, fh = full.height;
    const Vec2 size = local.size();
    // The full raster's pixels (rows run down from the top) back to local units.
    auto local_of = [&](double x0, double x1, double y0, double y1) {
        const double lx0 = s.mirror_x ? local.max.x - x1 / fw * size.x : local.min.x + x0 / fw * size.x;
        const double ly0 = s.mirror_y ? local.min.y + y0 / fh * size.y : local.max.y - y1 / fh * size.y;
        return Rect{{lx0, ly0}, {lx0 + (x1 - x0) / fw * size.x, ly0 + (y1 - y0) / fh * size.y}};
    };
    Texture* whole = nullptr;
    for (int row = span->r0; row <= span->r1; ++row) {
        for (int column = span->c0; column <= span->c1; ++column) {
            const auto [tx, ty, tw, th] = tile_rect(full, column, row);
            const int code = tile_code(full.bucket, column, row);
            auto it = tiles_.find(std::pair<std::string_view, int>(s.asset, code));
            if (it == tiles_.end() && !tile_worker_) {
                // No thread to wait for (a shot): made here and now.
                Texture t;
                if (const SvgDocument* doc = document(s.asset)) {
                    std::string error;
                    PixelImage img = doc->rasterise_part(full.width, full.height, tx, ty, tw, th, &error);
                    ++rasterisations_;
                    if (img.empty()) log_.error_once("raster:" + s.asset, "art \"" + s.asset + "\": " + error);
                    unpremultiply(img);
                    if (!img.empty()) t.texture = make_texture(r_, img);
                    t.width = tw;
                    t.height = th;
                }
                it = tiles_.emplace(std::make_pair(s.asset, code), t).first;
            }
            if (it != tiles_.end()) {
                it->second.last_used = frame_;
                if (it->second.texture)
                    draw_quad(r_, it->second.texture, nullptr, m, local_of(tx, tx + tw, ty, ty + th), s.mirror_x,
                              s.mirror_y, colour);
                continue;
            }
            wanted_tiles_.push_back({s.asset, content_.asset_file(s.asset).string(), code, full.width, full.height,
                                     tx, ty, tw, th});
            // Meanwhile the whole picture's same part, coarser.
            if (!whole) whole = stand_in(s.asset, full);
            if (!whole) continue;
            const double kx = whole->width / fw, ky = whole->height / fh;
            const int sx0 = static_cast<int>(std::floor(tx * kx)), sx1 = static_cast<int>(std::ceil((tx + tw) * kx));
            const int sy0 = static_cast<int>(std::floor(ty * ky)), sy1 = static_cast<int>(std::ceil((ty + th) * ky));
            const SDL_Rect src{sx0, sy0, std::min(sx1, whole->width) - sx0, std::min(sy1, whole->height) - sy0};
            draw_quad(r_, whole->texture, &src, m, local_of(sx0 / kx, (sx0 + src.w) / kx, sy0 / ky, (sy0 + src.h) / ky),
                      s.mirror_x, s.mirror_y, colour);
        }
    }
}

Renderer::Texture* Renderer::stand_in(const std::string& asset, const RasterPlan& full) {
    // The largest whole raster already made (the one drawn before the zoom), else one made now.
    Texture* best = nullptr;
    for (auto it = textures_.lower_bound(std::pair<std::string_view, int>(asset, -1000));
         it != textures_.end() && it->first.first == asset; ++it)
        if (!best || it->second.width > best->width) best = &it->second;
    if (best) {
        best->last_used = frame_;
        return best;
    }
    return texture(asset, full.width, full.height);
}

void Renderer::take_tiles() {
    if (!tile_worker_) return;
    const auto began = std::chrono::steady_clock::now();
    TileWorker::Done done;
    while (tile_worker_->take(done)) {
        Texture t;
        if (done.image.empty()) log_.error_once("raster:" + done.tile.asset, "art \"" + done.tile.asset + "\": " + done.error);
        else t.texture = make_texture(r_, done.image);
        t.width = done.image.width;
        t.height = done.image.height;
        t.last_used = frame_;
        tiles_.insert_or_assign(std::make_pair(done.tile.asset, done.tile.code), t);
        if (std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count() >= tile_upload_ms)
            break;
    }
}

void Renderer::draw_particles(SceneObject& o, const View& view, bool overlay) {
    const ParticleSim* effect = effects_.particles(o);
    if (!effect || effect->particles().empty()) return;
    const ParticleSim& sim = *effect;
    // On the canvas a world unit of the emitter description is 100 overlay units (as 100 SVG px are).
    const double units = overlay ? 100.0 : 1.0;
    const Affine& to_px = overlay ? view.overlay : view.world;
    const double px_per_unit = (overlay ? view.k : view.ppu) * units;
    const Vec2 origin = o.world_matrix().apply({0, 0});
    const std::string& sprite = sim.desc().sprite;
    for (const Particle& p : sim.particles()) {
        const double size = p.size * px_per_unit;
        if (size < 0.5 || p.colour.a <= 0.004f) continue;
        const Vec2 c = to_px.apply({origin.x + p.x * units, origin.y + p.y * units});
        SDL_Texture* tex = nullptr;
        double w = size, h = size;
        if (!sprite.empty()) {
            if (const SvgDocument* doc = document(sprite)) {
                const SvgSize s = doc->size();
                w = size * s.width / std::max(s.width, s.height);
                h = size * s.height / std::max(s.width, s.height);
                if (Texture* t = texture(sprite, w, h)) tex = t->texture;
            }
        }
        if (!tex) tex = dot_texture();
        if (!tex) return;
        set_colour(tex, {p.colour.r, p.colour.g, p.colour.b, p.colour.a});
        copy_clipped(r_, tex, nullptr, {c.x - w / 2, c.y - h / 2, w, h}, sprite.empty() ? 0.0 : p.rotation, SDL_FLIP_NONE);
    }
}

void Renderer::draw_overlay(SceneObject& o, const View& view, SDL_FPoint offset, const SDL_Rect* clip,
                            double time) {
    if (o.destroyed() || !o.active_self()) return;
    const bool on_canvas = o.on_canvas();
    if (on_canvas) draw_overlay_node(o, view, offset, time);
    if (o.children().empty()) return;
    SDL_Rect inner;
    const SDL_Rect* child_clip = clip;
    if (on_canvas && o.scroll_view()) {
        // Children scroll inside the view and are cut off at its edges.
        const Rect r = o.overlay_rect();
        const Vec2 a = view.overlay.apply(r.min), b = view.overlay.apply(r.max);
        inner = {static_cast<int>(std::floor(std::min(a.x, b.x) + offset.x)),
                 static_cast<int>(std::floor(std::min(a.y, b.y) + offset.y)),
                 static_cast<int>(std::ceil(std::abs(b.x - a.x))), static_cast<int>(std::ceil(std::abs(b.y - a.y)))};
        if (clip) SDL_IntersectRect(&inner, clip, &inner);
        child_clip = &inner;
        offset.y -= static_cast<float>(scroll_offset(o, view.k));
    }
    if (child_clip != clip) SDL_RenderSetClipRect(r_, child_clip);
    for (const auto& child : o.children()) draw_overlay(*child, view, offset, child_clip, time);
    if (child_clip != clip) SDL_RenderSetClipRect(r_, clip);
}

void Renderer::draw_overlay_node(SceneObject& o, const View& view, SDL_FPoint offset, double /*time*/) {
    const Affine m = translate(view.overlay * o.world_matrix(), offset);
    const Button* button = o.button();
    const bool held = button && button->drawn_pressed();
    if (const Image* img = o.image(); img && img->enabled) {
        Rect local = Rect::from_centre({0, 0}, img->size * (held ? pressed_scale : 1.0));
        Color colour = held ? shaded(img->tint, pressed_shade) : img->tint;
        const double fill = std::clamp(img->fill, 0.0, 1.0);
        const double pw = length(m.apply_vector({local.size().x, 0}));
        const double ph = length(m.apply_vector({0, local.size().y}));
        if (fill > 0 && !img->asset.empty()) {
            if (Texture* t = texture(img->asset, pw, ph)) {
                // Filled from the left: keep the left part of both the picture and its box.
                const SDL_Rect src{0, 0, std::max(1, static_cast<int>(std::lround(t->width * fill))), t->height};
                const Rect part{local.min, {local.min.x + local.size().x * fill, local.max.y}};
                draw_quad(r_, t->texture, &src, m, part, false, false, colour);
            }
        } else if (fill > 0) {
            // A picture-less image is a plain tinted panel.
            const Vec2 c = m.apply({local.min.x + local.size().x * fill / 2, 0});
            fill_rect(r_, {static_cast<float>(c.x - pw * fill / 2), static_cast<float>(c.y - ph / 2),
                           static_cast<float>(pw * fill), static_cast<float>(ph)}, colour);
        }
    }
    if (const Label* label = o.label(); label && label->enabled && !label->text.empty() && label->color.a > 0) {
        const double exact = label->font_size * view.k * std::abs(o.world_scale().y);
        if (exact >= 2) {
            // Sizes come in steps of 2^(1/8), so a label growing in a tween renders a few times.
            const int px = static_cast<int>(std::ceil(std::pow(2.0, std::ceil(std::log2(exact) * 8 - 1e-9) / 8)));
            if (const TextTexture* t = text_.label(r_, label->text, px)) {
                const double f = exact / px;
                const Vec2 c = m.apply({0, 0});
                const Vec2 ax = m.apply_vector({1, 0});
                const double angle = std::atan2(ax.y, ax.x) * 180 / pi;
                const double w = t->width * f, h = t->height * f;
                set_colour(t->texture, label->color);
                copy_clipped(r_, t->texture, nullptr, {c.x - w / 2, c.y - h / 2, w, h}, angle, SDL_FLIP_NONE);
            }
        }
    }
    if (o.particles() && o.active_in_hierarchy()) draw_particles(o, view, true);
}

template <class Textures, class Drop>
void Renderer::sweep(Textures& textures, Drop drop) {
    auto group_end = textures.begin();
    bool drawn_now = false;
    for (auto it = textures.begin(); it != textures.end();) {
        if (it == group_end) {
            drawn_now = false;
            for (group_end = it; group_end != textures.end() && group_end->first.first == it->first.first; ++group_end)
                drawn_now = drawn_now || group_end->second.last_used == frame_;
        }
        if (drop(it->second, drawn_now)) it = textures.erase(it);
        else ++it;
    }
}

void Renderer::evict(const std::string& current) {
    // What the current scene has not drawn and no coming scene wants is let go at once (on a
    // new scene's first frame, all the last scene left), so two scenes' pictures are never held
    // together for long; what it has drawn goes after the idle time.
    auto unused = [&](std::uint64_t last_used) {
        return last_used < scene_began_ || frame_ - last_used > idle_frames_before_evict;
    };
    auto wanted = [&](const std::string& scene) {
        return scene == current || std::find(kept_.begin(), kept_.end(), scene) != kept_.end();
    };
    // A picture drawn at a new size this frame (a zoom) lets its other sizes go soon, and a
    // tiled one its tiles out of view.
    sweep(textures_, [&](Texture& t, bool asset_drawn_now) {
        std::erase_if(t.pins, [&](const std::string& scene) { return !wanted(scene); });
        const bool resized = asset_drawn_now && frame_ - t.last_used > idle_frames_before_tile_evict;
        if (!t.pins.empty() || !(unused(t.last_used) || resized)) return false;
        SDL_DestroyTexture(t.texture);
        if (t.silhouette) SDL_DestroyTexture(t.silhouette);
        return true;
    });
    sweep(tiles_, [&](Texture& t, bool asset_drawn_now) {
        const std::uint64_t idle = frame_ - t.last_used;
        if (t.last_used >= scene_began_ && idle <= (asset_drawn_now ? 2 : idle_frames_before_tile_evict)) return false;
        if (t.texture) SDL_DestroyTexture(t.texture);
        return true;
    });
    // A parsed document is kept only to make its picture at another size.
    std::erase_if(documents_, [&](const auto& entry) { return unused(entry.second.last_used); });
}

}  // namespace tinsel
